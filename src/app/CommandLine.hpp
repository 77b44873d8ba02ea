#pragma once

#include <optional>
#include <string>
#include <vector>

// What the player asked for on the command line, before anything is opened.
struct LaunchOptions {
    bool showHelp = false;
    bool showVersion = false;
    // True: a resizable window; false: full screen in the desktop's own mode; unset: as the
    // settings file says.
    std::optional<bool> windowed;
    std::string mapFile;    // empty: the title menu, then the campaign (or the shipped map, without one)
    std::string level;      // non-empty: this level of the campaign, started straight away
    std::string dataFolder; // empty: looked up (see DataPaths)
    bool watch = false;     // the level starts again whenever its map or a file the map names is saved
    std::string recordFile; // non-empty: the run is recorded into this file
    std::string replayFile; // non-empty: this recording is played back instead of the real input
    std::string reportFile; // non-empty: the run's end state is written here as JSON
    bool fast = false;      // a replay runs ticks back to back without waiting
    bool anyMap = false;    // a replay plays even on a map other than the one it was recorded on
    // Set: vertical sync off and at most this many frames drawn a second, 0 for no limit (the
    // rules run 60 ticks a second whatever it is). -1 when the value given was no such number.
    std::optional<int> frameLimit;
};

// Reads the arguments after the program name into LaunchOptions. Options are listed in one
// table, so a new one is one row and one field.
class CommandLine {
public:
    struct Result {
        LaunchOptions options;
        std::string error; // empty when the arguments were understood
        bool ok() const { return error.empty(); }
    };

    static Result parse(const std::vector<std::string>& arguments);
    static Result parse(int argc, const char* const* argv);

    // One line naming every option, for the end of an error message.
    static std::string usageLine(const std::string& program);
    // The whole --help text.
    static std::string helpText(const std::string& program);
    // "quillmere 1.0.0"
    static std::string versionText(const std::string& program);

    // Exit statuses of the program: a bad command line, and anything that stops the game
    // before its window opens (no display, no data).
    static constexpr int usageStatus = 2;
    static constexpr int failureStatus = 1;
};
