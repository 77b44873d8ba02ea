#include "app/SettingsFile.hpp"
#include "core/Locator.hpp"

#include "core/KeptFile.hpp"
#include "core/KeyNames.hpp"
#include "core/PrintableText.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

const char* const folderName = "quillmere";
const char* const fileName = "settings.ini";
const char* const homeConfigFolder = ".config";
const char* const utf8ByteOrderMark = "\xEF\xBB\xBF";

// A settings file is about a kilobyte; anything past this is not one, and reading it would only
// cost the start its time and memory.
constexpr std::size_t maxFileBytes = 64 * 1024;
// Lines the player is told about one by one; the rest are counted in one closing line.
constexpr int reportedLines = 5;
// How much of a line (or of a value) a report quotes.
constexpr std::size_t quotedChars = 60;

const char* const fullscreenWord = "fullscreen";
const char* const exclusiveWord = "exclusive";
const char* const windowedWord = "windowed";
const char* const trueWords[] = {"on", "true", "yes", "1"};
const char* const falseWords[] = {"off", "false", "no", "0"};

enum class Kind { Volume, DisplayMode, Switch, Key, Level, PadButton, DeadZone, Percent, Speed, TextSize };

// One setting the file may hold: where it lives, what its value is, and which field it sets.
struct Entry {
    const char* section;
    const char* name;
    Kind kind;
    int GameSettings::*volume = nullptr;
    bool GameSettings::*flag = nullptr;
    sf::Keyboard::Key KeyBindings::*key = nullptr;
    Difficulty GameSettings::*difficulty = nullptr;
    PadButton PadBindings::*button = nullptr;
};

const Entry entries[] = {
    {"audio", "music_volume", Kind::Volume, &GameSettings::musicVolume},
    {"audio", "effects_volume", Kind::Volume, &GameSettings::effectsVolume},
    {"display", "mode", Kind::DisplayMode, nullptr, &GameSettings::fullscreen},
    {"display", "vsync", Kind::Switch, nullptr, &GameSettings::vsync},
    {"keys", "up", Kind::Key, nullptr, nullptr, &KeyBindings::up},
    {"keys", "left", Kind::Key, nullptr, nullptr, &KeyBindings::left},
    {"keys", "down", Kind::Key, nullptr, nullptr, &KeyBindings::down},
    {"keys", "right", Kind::Key, nullptr, nullptr, &KeyBindings::right},
    {"keys", "dash", Kind::Key, nullptr, nullptr, &KeyBindings::dash},
    {"keys", "sword", Kind::Key, nullptr, nullptr, &KeyBindings::sword},
    {"game", "difficulty", Kind::Level, nullptr, nullptr, nullptr, &GameSettings::difficulty},
    {"pad", "dash", Kind::PadButton, nullptr, nullptr, nullptr, nullptr, &PadBindings::dash},
    {"pad", "sword", Kind::PadButton, nullptr, nullptr, nullptr, nullptr, &PadBindings::sword},
    {"pad", "pause", Kind::PadButton, nullptr, nullptr, nullptr, nullptr, &PadBindings::pause},
    {"pad", "controls", Kind::PadButton, nullptr, nullptr, nullptr, nullptr, &PadBindings::controls},
    {"pad", "dead_zone", Kind::DeadZone, &GameSettings::padDeadZone},
    {"pad", "rumble", Kind::Switch, nullptr, &GameSettings::rumble},
    {"comfort", "screen_shake", Kind::Percent, &GameSettings::screenShake},
    {"comfort", "game_speed", Kind::Speed, &GameSettings::gameSpeed},
    {"comfort", "reduce_flashes", Kind::Switch, nullptr, &GameSettings::reduceFlashes},
    {"reading", "text_size", Kind::TextSize, &GameSettings::textSize},
    {"reading", "captions", Kind::Switch, nullptr, &GameSettings::captions},
};

// The pad's actions, whose buttons must differ.
constexpr PadButton PadBindings::*padActions[] = {&PadBindings::dash, &PadBindings::sword, &PadBindings::pause,
                                                  &PadBindings::controls};

std::string trim(const std::string& text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The start of a text, short enough for one console line, and safe to print there.
std::string lineStart(const std::string& text)
{
    return printableText(text.size() <= quotedChars ? text : text.substr(0, quotedChars) + "...");
}

template <std::size_t N>
bool isOneOf(const std::string& word, const char* const (&words)[N])
{
    return std::find(std::begin(words), std::end(words), lower(word)) != std::end(words);
}

bool wholeNumber(const std::string& value)
{
    return !value.empty() && value.size() <= 9 &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The value as the file writes it.
std::string valueText(const Entry& entry, const GameSettings& settings)
{
    switch (entry.kind) {
    case Kind::Volume:
        return std::to_string(settings.*entry.volume);
    case Kind::DisplayMode:
        return !(settings.*entry.flag) ? windowedWord : settings.exclusive ? exclusiveWord : fullscreenWord;
    case Kind::Switch:
        return settings.*entry.flag ? trueWords[0] : falseWords[0];
    case Kind::Key:
        return KeyNames::name(settings.keys.*entry.key);
    case Kind::Level:
        return difficultyName(settings.*entry.difficulty);
    case Kind::PadButton:
        return padButtonName(settings.pad.*entry.button);
    case Kind::DeadZone:
    case Kind::Percent:
    case Kind::Speed:
    case Kind::TextSize:
        return std::to_string(settings.*entry.volume);
    }
    return "";
}

std::string defaultValue(const Entry& entry) { return valueText(entry, GameSettings()); }

// Sets `field` to the one of `choices` the value names, or answers `problem`.
template <std::size_t N>
std::string oneOf(const int (&choices)[N], const std::string& value, int& field, const char* problem)
{
    for (const int choice : choices)
        if (value == std::to_string(choice)) {
            field = choice;
            return "";
        }
    return problem;
}

// Writes the value into `settings`, or answers why it cannot.
std::string apply(const Entry& entry, const std::string& value, GameSettings& settings)
{
    switch (entry.kind) {
    case Kind::Volume: {
        const bool digits = wholeNumber(value);
        if (!digits)
            return "the volume is a whole number from " + std::to_string(Settings::minVolume) + " to " +
                   std::to_string(Settings::maxVolume);
        const int volume = std::stoi(value);
        if (volume > Settings::maxVolume)
            return "out of range: the volume goes from " + std::to_string(Settings::minVolume) + " to " +
                   std::to_string(Settings::maxVolume);
        settings.*entry.volume = volume;
        return "";
    }
    case Kind::DisplayMode:
        if (lower(value) == fullscreenWord || lower(value) == exclusiveWord || lower(value) == windowedWord) {
            settings.*entry.flag = lower(value) != windowedWord;
            settings.exclusive = lower(value) == exclusiveWord;
            return "";
        }
        return std::string("the mode is ") + fullscreenWord + ", " + exclusiveWord + " or " + windowedWord;
    case Kind::Switch:
        if (isOneOf(value, trueWords) || isOneOf(value, falseWords)) {
            settings.*entry.flag = isOneOf(value, trueWords);
            return "";
        }
        return "the value is on or off";
    case Kind::Key: {
        const auto key = KeyNames::find(value);
        if (!key)
            return "SFML names no key \"" + lineStart(value) + "\" (names are like W, Space, LAlt, Up, Numpad8, F1)";
        if (*key == sf::Keyboard::Escape)
            return "Escape closes the game and cannot be bound";
        settings.keys.*entry.key = *key;
        return "";
    }
    case Kind::Level:
        if (const auto difficulty = difficultyNamed(value)) {
            settings.*entry.difficulty = *difficulty;
            return "";
        }
        return "the difficulty is easy, normal or hard";
    case Kind::PadButton:
        if (const auto button = padButtonNamed(value)) {
            settings.pad.*entry.button = *button;
            return "";
        }
        return "the buttons are south, east, west, north, left_shoulder, right_shoulder, back, start, "
               "left_stick, right_stick and dpad_up, dpad_down, dpad_left, dpad_right";
    case Kind::DeadZone: {
        const bool digits = wholeNumber(value);
        if (!digits || std::stoi(value) > GameSettings::maxPadDeadZone)
            return "the dead zone is a whole number of percent from 0 to " +
                   std::to_string(GameSettings::maxPadDeadZone);
        settings.*entry.volume = std::stoi(value);
        return "";
    }
    case Kind::Percent: {
        if (!wholeNumber(value) || std::stoi(value) > 100)
            return "a whole number of percent from 0 to 100";
        settings.*entry.volume = std::stoi(value);
        return "";
    }
    case Kind::Speed:
        return oneOf(Settings::gameSpeeds, value, settings.*entry.volume, "the game speed is 50, 75 or 100 (percent)");
    case Kind::TextSize:
        return oneOf(Settings::textSizes, value, settings.*entry.volume,
                     "the text size is 100, 125, 150 or 200 (percent)");
    }
    return "";
}

// Tells the player about the file: the first few lines that cannot be used one by one, each
// quoted only so far, then how many more there were (a file of a million bad lines is two
// screens of text, not a million).
class Reporter {
public:
    Reporter(const std::string& fileSource, std::ostream& out) : source(printableText(fileSource)), console(out) {}

    void line(int number, const std::string& text, const std::string& problem, const std::string& fallback)
    {
        if (++badLines > reportedLines)
            return;
        console << source << ", line " << number << " \"" << lineStart(text) << "\": " << problem;
        if (!fallback.empty())
            console << "; " << fallback;
        console << std::endl;
    }
    void file(const std::string& message) { console << source << ": " << message << std::endl; }
    // The count of the lines not told one by one.
    void finish()
    {
        if (badLines > reportedLines)
            file("... and " + std::to_string(badLines - reportedLines) +
                 " more line(s) that cannot be used (the first " + std::to_string(reportedLines) +
                 " are listed); those settings keep their defaults");
    }

private:
    std::string source;
    std::ostream& console;
    long long badLines = 0;
};

// A key the file gave an action, and where.
struct KeyLine {
    int line;
    sf::Keyboard::Key key;
};

struct Binding {
    const Entry* entry;
    int line; // 0 when the default is in force
    // The action's earlier lines that were read, oldest first: a clash falls back on them.
    std::vector<KeyLine> earlier;
};

// The first of the bindings before `count` that holds `key`, or none.
const Entry* holderOf(const GameSettings& settings, const std::vector<Binding>& bindings, std::size_t count,
                      sf::Keyboard::Key key)
{
    for (std::size_t j = 0; j < count; ++j)
        if (settings.keys.*bindings[j].entry->key == key)
            return bindings[j].entry;
    return nullptr;
}

// Two actions on one key would fire together; the later of the two falls back on its own
// earlier line, else its default. A repeated key line is told here, once its fate is known, so
// that each line gets one message and it says what counts.
void settleKeyClashes(GameSettings& settings, const std::vector<Binding>& bindings, Reporter& report)
{
    const GameSettings defaults;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        const Entry& entry = *binding.entry;
        const std::string name = entry.name;
        const Entry* holder = holderOf(settings, bindings, i, settings.keys.*entry.key);
        if (!holder) {
            if (!binding.earlier.empty())
                report.line(binding.line, name + " = " + KeyNames::name(settings.keys.*entry.key),
                            "repeats line " + std::to_string(binding.earlier.back().line), "this later line counts");
            continue;
        }
        const std::string key = KeyNames::name(settings.keys.*entry.key);
        std::string counts = name + " uses its default " + defaultValue(entry);
        settings.keys.*entry.key = defaults.keys.*entry.key;
        for (auto line = binding.earlier.rbegin(); line != binding.earlier.rend(); ++line)
            if (!holderOf(settings, bindings, i, line->key)) {
                settings.keys.*entry.key = line->key;
                counts =
                    "line " + std::to_string(line->line) + " (" + name + " = " + KeyNames::name(line->key) + ") counts";
                break;
            }
        report.line(binding.line, name + " = " + key, "the key is " + std::string(holder->name) + "'s already", counts);
    }
    for (std::size_t i = 0; i < bindings.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (settings.keys.*bindings[i].entry->key == settings.keys.*bindings[j].entry->key) {
                report.file("two actions are still on one key; all six keys use their defaults");
                settings.keys = defaults.keys;
                return;
            }
}

} // namespace

namespace SettingsFile {

std::filesystem::path location(const char* xdgConfigHome, const char* home)
{
    // Relative folders in these variables are to be ignored, as if unset.
    std::filesystem::path folder;
    if (xdgConfigHome && std::filesystem::path(xdgConfigHome).is_absolute())
        folder = xdgConfigHome;
    else if (home && std::filesystem::path(home).is_absolute())
        folder = std::filesystem::path(home) / homeConfigFolder;
    else
        return {};
    return folder / folderName / fileName;
}

std::filesystem::path location() { return location(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

std::string defaultText()
{
    std::ostringstream text;
    text << "# QUILLMERE settings, read at every start. The options screen changes the lines of the\n"
            "# settings it sets and leaves everything else as you wrote it. Delete a line (or the whole\n"
            "# file) to get the default back. Lines starting with # are comments.\n"
            "\n"
            "[audio]\n"
            "# Loudness in percent of the game's own mix: 0 is silent, 100 as designed.\n";
    // The section being written: [keys] and [pad] both name a dash and a sword.
    std::string section = "audio";
    const auto write = [&](const char* name) {
        for (const Entry& entry : entries)
            if (std::string(entry.name) == name && entry.section == section)
                text << entry.name << " = " << defaultValue(entry) << "\n";
    };
    write("music_volume");
    write("effects_volume");
    text << "\n"
            "[display]\n"
            "# fullscreen (a borderless window the size of the desktop), exclusive (the display\n"
            "# switches to the game's own mode) or windowed\n";
    section = "display";
    write("mode");
    text << "# on: wait for the screen's refresh before showing a frame (no tearing); off: don't\n";
    write("vsync");
    text << "\n"
            "[keys]\n"
            "# Keyboard keys by their SFML names: A to Z, Num0 to Num9, Up, Down, Left, Right, Space,\n"
            "# Enter, Tab, Backspace, LShift, RShift, LControl, RControl, LAlt, RAlt, Numpad0 to\n"
            "# Numpad9, F1 to F15, Comma, Period, Semicolon, Slash, ... Escape always closes the game.\n";
    section = "keys";
    for (const char* name : {"up", "left", "down", "right", "dash", "sword"})
        write(name);
    text << "\n"
            "[game]\n"
            "# easy, normal or hard\n";
    section = "game";
    write("difficulty");
    text << "\n"
            "[pad]\n"
            "# Gamepad buttons by where they sit, the same on every pad: south, east, west, north (the\n"
            "# four face buttons), left_shoulder, right_shoulder, back, start, left_stick, right_stick,\n"
            "# dpad_up, dpad_down, dpad_left, dpad_right. South chooses and east goes back in menus.\n";
    section = "pad";
    for (const char* name : {"dash", "sword", "pause", "controls"})
        write(name);
    text << "# How far a stick must move, in percent of its travel (0 to 50), before it moves anything\n";
    write("dead_zone");
    text << "# on: the pad shakes when the hero is hit (if it can)\n";
    write("rumble");
    text << "\n"
            "[comfort]\n"
            "# How far the picture shakes under heavy blows, in percent (0 to 100; 0 keeps it still)\n";
    section = "comfort";
    write("screen_shake");
    text << "# How fast the game runs, in percent: 50, 75 or 100 (everything slows alike; replays stay exact)\n";
    write("game_speed");
    text << "# on: the boss's blow lands with a dim glow instead of a bright ring\n";
    write("reduce_flashes");
    text << "\n"
            "[reading]\n"
            "# How large the words of every screen are, in percent: 100, 125, 150 or 200\n";
    section = "reading";
    write("text_size");
    text << "# on: the sounds that matter are also written on the screen, on the side they come from\n";
    write("captions");
    return text.str();
}

GameSettings parse(const std::string& text, const std::string& source, std::ostream& console)
{
    GameSettings settings;
    Reporter report(source, console);
    std::map<const Entry*, int> seenOn;
    struct ReadKey {
        int line;
        sf::Keyboard::Key key;
        std::string text;
    };
    std::map<const Entry*, std::vector<ReadKey>> keyLines;
    std::string section;
    bool inUnknownSection = false;

    std::istringstream fileLines(text);
    std::string raw;
    int number = 0;
    while (std::getline(fileLines, raw)) {
        ++number;
        if (number == 1 && raw.compare(0, 3, utf8ByteOrderMark) == 0)
            raw.erase(0, 3);
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;

        if (line.front() == '[') {
            const std::string name = lower(trim(line.substr(1, line.size() > 1 ? line.size() - 2 : 0)));
            const bool known = line.back() == ']' && std::any_of(std::begin(entries), std::end(entries),
                                                                 [&](const Entry& e) { return name == e.section; });
            section = known ? name : "";
            inUnknownSection = !known;
            if (!known)
                report.line(number, line,
                            "unknown section (the sections are [audio], [display], [keys], [game] and [pad])",
                            "its settings are ignored");
            continue;
        }

        if (inUnknownSection)
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            report.line(number, line, "not a \"name = value\" line", "it is ignored");
            continue;
        }
        const std::string name = lower(trim(line.substr(0, equals)));
        // Values never hold a '#', so one starts a comment at the end of the line.
        const std::string value = trim(line.substr(equals + 1, line.find('#', equals) - equals - 1));

        const Entry* entry = nullptr;
        for (const Entry& candidate : entries)
            if (section == candidate.section && name == candidate.name)
                entry = &candidate;
        if (!entry) {
            report.line(number, line,
                        section.empty() ? "setting before any section" : "unknown setting in [" + section + "]",
                        "it is ignored");
            continue;
        }

        const std::string problem = apply(*entry, value, settings);
        if (!problem.empty()) {
            report.line(number, line, problem,
                        seenOn.count(entry) ? "line " + std::to_string(seenOn[entry]) + " counts"
                                            : "the default " + defaultValue(*entry) + " is used");
            continue;
        }
        if (entry->kind == Kind::Key) {
            // The last line of a key is told once clashes are settled; the lines before it now.
            auto& lines = keyLines[entry];
            if (lines.size() >= 2)
                report.line(lines.back().line, lines.back().text,
                            "repeats line " + std::to_string(lines[lines.size() - 2].line), "a later line counts");
            lines.push_back({number, settings.keys.*entry->key, line});
        } else if (seenOn.count(entry)) {
            report.line(number, line, "repeats line " + std::to_string(seenOn[entry]), "this later line counts");
        }
        seenOn[entry] = number;
    }

    std::vector<Binding> bindings;
    for (const Entry& entry : entries)
        if (entry.kind == Kind::Key) {
            Binding binding{&entry, seenOn.count(&entry) ? seenOn[&entry] : 0, {}};
            const auto& lines = keyLines[&entry];
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                binding.earlier.push_back({lines[i].line, lines[i].key});
            bindings.push_back(std::move(binding));
        }
    // A clash is settled against the later line: defaults first, then the file in its order.
    std::stable_sort(bindings.begin(), bindings.end(),
                     [](const Binding& a, const Binding& b) { return a.line < b.line; });
    settleKeyClashes(settings, bindings, report);
    // Two pad actions on one button would fire together: the pad's buttons go back to the defaults.
    for (std::size_t i = 0; i < std::size(padActions); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (settings.pad.*padActions[i] == settings.pad.*padActions[j] && settings.pad != PadBindings()) {
                report.file("two pad actions are on one button; the pad's buttons use their defaults");
                settings.pad = PadBindings();
            }
    report.finish();
    return settings;
}

GameSettings load(const std::filesystem::path& path, std::ostream& console)
{
    Reporter report(path.empty() ? std::string("Settings") : "Settings file " + path.string(), console);
    if (path.empty()) {
        report.file("no configuration folder (neither XDG_CONFIG_HOME nor HOME is set); the defaults are used");
        return GameSettings();
    }

    const KeptFile::Read read = KeptFile::read(path, maxFileBytes);
    if (read.state == KeptFile::Read::State::missing) {
        // Made whole or not at all (a full disk leaves no empty file behind), and only if no
        // other start made it meanwhile.
        const KeptFile::Written created = KeptFile::write(path, defaultText(), KeptFile::Existing::keep);
        if (created.ok)
            report.file("created with the defaults");
        else if (!created.nameTaken)
            report.file("cannot be created (" + created.problem + "); the defaults are used");
        return GameSettings();
    }
    if (!read.ok()) {
        report.file("cannot be read (" + read.problem + "); the defaults are used");
        return GameSettings();
    }
    if (read.text.empty()) {
        // What a full disk left behind before files were written whole: filled in, and said.
        const KeptFile::Written filled = KeptFile::write(path, defaultText());
        report.file(filled.ok ? "was empty; filled in with the defaults"
                              : "is empty and cannot be filled in (" + filled.problem + "); the defaults are used");
        return GameSettings();
    }
    return parse(read.text, "Settings file " + path.string(), console);
}

} // namespace SettingsFile

namespace {

// Where a line of the file starts and ends (without its line break) and what it holds.
struct FileLine {
    std::string text;
    std::string ending; // "\n", "\r\n" or "" for a last line without one
};

std::vector<FileLine> splitLines(const std::string& text)
{
    std::vector<FileLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        FileLine line;
        if (end == std::string::npos) {
            line.text = text.substr(start);
            start = text.size();
        } else {
            line.text = text.substr(start, end - start);
            line.ending = "\n";
            start = end + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = "\r" + line.ending;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The section a "[name]" line opens, in lower case; empty for any other line.
std::string sectionOf(const std::string& raw)
{
    const std::string line = trim(raw);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return "";
    return lower(trim(line.substr(1, line.size() - 2)));
}

// The setting a "name = value" line sets within `section`, if any.
const Entry* entryOf(const std::string& raw, const std::string& section)
{
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';')
        return nullptr;
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return nullptr;
    const std::string name = lower(trim(line.substr(0, equals)));
    for (const Entry& entry : entries)
        if (section == entry.section && name == entry.name)
            return &entry;
    return nullptr;
}

// What a "name = value" line gives as the value.
std::string lineValue(const std::string& raw)
{
    const std::size_t equals = raw.find('=');
    return trim(raw.substr(equals + 1, raw.find('#', equals) - equals - 1));
}

// The line with its value replaced: the name, the spaces around '=' and a comment after the
// value stay as the player wrote them.
std::string withValue(const std::string& raw, const std::string& value)
{
    const std::size_t equals = raw.find('=');
    std::size_t start = equals + 1;
    while (start < raw.size() && (raw[start] == ' ' || raw[start] == '\t'))
        ++start;
    const std::size_t comment = raw.find('#', equals);
    std::size_t end = comment == std::string::npos ? raw.size() : comment;
    std::string gap;
    while (end > start && (raw[end - 1] == ' ' || raw[end - 1] == '\t'))
        --end;
    gap = raw.substr(end, (comment == std::string::npos ? raw.size() : comment) - end);
    if (comment != std::string::npos && gap.empty())
        gap = " ";
    return raw.substr(0, start) + value + gap + (comment == std::string::npos ? "" : raw.substr(comment));
}

} // namespace

namespace SettingsFile {

std::string rewrite(const std::string& text, const GameSettings& settings)
{
    std::vector<FileLine> lines = splitLines(text);
    // The file's own line ending is kept for the lines added.
    const std::string ending = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
    if (!lines.empty() && lines.back().ending.empty())
        lines.back().ending = ending;

    // The line of each setting that counts when the file is read: the last one in its section.
    std::map<const Entry*, std::size_t> lineOf;
    std::map<std::string, std::size_t> sectionEnd; // one past the last line of each known section
    std::string section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string opened = sectionOf(lines[i].text);
        if (!opened.empty() || trim(lines[i].text).rfind('[', 0) == 0)
            section = opened;
        if (const Entry* entry = entryOf(lines[i].text, section)) {
            lineOf[entry] = i;
            sectionEnd[section] = i + 1;
        } else if (!opened.empty() && !sectionEnd.count(opened)) {
            sectionEnd[opened] = i + 1;
        }
    }

    std::map<std::size_t, std::vector<std::string>> addedAfter;
    std::vector<std::string> newSections;
    std::map<std::string, std::vector<std::string>> newSectionLines;
    for (const Entry& entry : entries) {
        const std::string value = valueText(entry, settings);
        const auto found = lineOf.find(&entry);
        // A line that already reads as this value is left as written ("vsync = yes" stays).
        if (found != lineOf.end()) {
            std::string& line = lines[found->second].text;
            GameSettings written;
            if (!apply(entry, lineValue(line), written).empty() || valueText(entry, written) != value)
                line = withValue(line, value);
            continue;
        }
        if (value == defaultValue(entry))
            continue;
        const std::string line = std::string(entry.name) + " = " + value;
        const auto end = sectionEnd.find(entry.section);
        if (end != sectionEnd.end()) {
            addedAfter[end->second].push_back(line);
            continue;
        }
        if (!newSectionLines.count(entry.section))
            newSections.push_back(entry.section);
        newSectionLines[entry.section].push_back(line);
    }

    std::string out;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        for (const std::string& added : addedAfter[i])
            out += added + ending;
        if (i < lines.size())
            out += lines[i].text + lines[i].ending;
    }
    for (const std::string& name : newSections) {
        if (!out.empty())
            out += ending;
        out += "[" + name + "]" + ending;
        for (const std::string& line : newSectionLines[name])
            out += line + ending;
    }
    return out;
}

KeptFile::Written save(const std::filesystem::path& path, const GameSettings& settings, std::ostream& console)
{
    Reporter report(path.empty() ? std::string("Settings") : "Settings file " + path.string(), console);
    KeptFile::Written written;
    if (path.empty()) {
        written.problem = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
        report.file(written.problem + "; the settings are not kept");
        return written;
    }
    // Read as start-up reads it: a file that is not a small regular file is left alone.
    KeptFile::Read read = KeptFile::read(path, maxFileBytes);
    if (read.state == KeptFile::Read::State::refused) {
        written.problem = "it cannot be read: " + read.problem;
        report.file("cannot be read (" + read.problem +
                    "), so it is not changed; the new settings last until the game ends");
        return written;
    }
    const std::string text = read.ok() && !read.text.empty() ? std::move(read.text) : defaultText();
    written = KeptFile::write(path, rewrite(text, settings));
    if (!written.ok)
        report.file("cannot be written (" + written.problem + "); the new settings last until the game ends");
    return written;
}

namespace {

struct KeptSettings {
    std::filesystem::path path;
    GameSettings settings;
};

KeptSettings& keptSettings()
{
    // The program's one settings file, named once at start-up, and what it holds.
    return Locator::get<KeptSettings>();
}

void copySetting(const Entry& entry, const GameSettings& from, GameSettings& to)
{
    switch (entry.kind) {
    case Kind::Volume:
    case Kind::DeadZone:
    case Kind::Percent:
    case Kind::Speed:
    case Kind::TextSize:
        to.*entry.volume = from.*entry.volume;
        break;
    case Kind::DisplayMode:
        to.*entry.flag = from.*entry.flag;
        to.exclusive = from.exclusive;
        break;
    case Kind::Switch:
        to.*entry.flag = from.*entry.flag;
        break;
    case Kind::Key:
        to.keys.*entry.key = from.keys.*entry.key;
        break;
    case Kind::Level:
        to.*entry.difficulty = from.*entry.difficulty;
        break;
    case Kind::PadButton:
        to.pad.*entry.button = from.pad.*entry.button;
        break;
    }
}

} // namespace

void keepIn(const std::filesystem::path& path, const GameSettings& asRead)
{
    keptSettings() = {path, asRead};
    // The screens hand their changes to the game's settings keeper; from now on they land here.
    GameSettings::setKeeper([](const GameSettings& before, const GameSettings& after) {
        return saveChanges(before, after, std::cerr).problem;
    });
}

KeptFile::Written saveChanges(const GameSettings& before, const GameSettings& after, std::ostream& console)
{
    KeptSettings& kept = keptSettings();
    GameSettings file = kept.settings;
    for (const Entry& entry : entries)
        if (valueText(entry, before) != valueText(entry, after))
            copySetting(entry, after, file);
    const KeptFile::Written written = save(kept.path, file, console);
    if (written.ok)
        kept.settings = file;
    return written;
}

} // namespace SettingsFile
