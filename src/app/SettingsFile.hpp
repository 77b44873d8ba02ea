#pragma once

#include "characters/GameSettings.hpp"
#include "core/KeptFile.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

// The player's settings file, settings.ini in the user's configuration folder. It is written
// with commented defaults when it does not exist; after that only the options screen changes it,
// and only the lines of the settings it sets.
namespace SettingsFile {

// $XDG_CONFIG_HOME/quillmere/settings.ini, else $HOME/.config/quillmere/settings.ini; empty
// when neither variable gives an absolute folder.
std::filesystem::path location(const char* xdgConfigHome, const char* home);
// The same, from this process's environment.
std::filesystem::path location();

// What a new file holds: every setting at its default, each explained.
std::string defaultText();

// Reads settings from the text of a file. Every line that cannot be used (unknown section or
// name, a value out of range, a key SFML does not name) is told on `console` as one line naming
// `source`, the line number and the line; that setting keeps its default.
GameSettings parse(const std::string& text, const std::string& source, std::ostream& console);

// Reads the file; a missing file is created with the defaults first (whole, or not at all). A
// file that cannot be read or created is told on `console`, and the defaults are used; an empty
// one is filled in with the defaults.
GameSettings load(const std::filesystem::path& path, std::ostream& console);

// The file's text with every setting as `settings` has it: the line that counts for a setting
// gets the new value (its comment and spacing kept), a setting without a line gets one at the
// end of its section (or in a new section at the end), and every other line is kept as it is.
std::string rewrite(const std::string& text, const GameSettings& settings);

// Writes `settings` into the file through rewrite (a missing or empty file starts from the
// defaults), through KeptFile. A failure is told on `console` and in the answer.
KeptFile::Written save(const std::filesystem::path& path, const GameSettings& settings, std::ostream& console);

// Where the screens keep the settings the player changes, and what that file gave at start-up:
// without a call (the default) changes last for this run alone.
void keepIn(const std::filesystem::path& path, const GameSettings& asRead);
// Writes to that file the settings that differ between `before` and `after`, and only those: what
// the command line chose for this run alone (--windowed, say) stays out of the file. Answers
// whether the file now holds them, and why not; a failure is told on `console`.
KeptFile::Written saveChanges(const GameSettings& before, const GameSettings& after, std::ostream& console);

} // namespace SettingsFile
