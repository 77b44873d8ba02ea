/*
 * Turns the program's arguments into launch options and writes its usage, help and version text.
 * One table of option rows drives all of it: parse looks each argument up by its long or short
 * name, takes a value from "=VALUE" or the next argument when the row names a value, and lets the
 * row's function set the option. usageLine and helpText list the same rows in table order. After
 * every argument is applied, parse rejects combinations that conflict. The first error ends
 * parsing and comes back in the result, beside whatever options were set by then.
 */
#include "app/CommandLine.hpp"

#include <charconv>
#include <functional>
#include <sstream>

namespace {

// Past this no display shows the frames.
constexpr int mostFramesPerSecond = 1000;

// A whole number of frames a second from 0 to the most; -1 for anything else.
int framesPerSecond(const std::string& text)
{
    int value = -1;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "60" gives 60 but "60x", " 60" and "+60" give -1, as do
    // "-1" and "1001".
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < 0 || value > mostFramesPerSecond)
        return -1;
    return value;
}

// One row per option; apply gets the option's value, or an empty string for a switch.
struct OptionRow {
    const char* name;
    const char* shortName; // "" when there is none
    const char* valueName; // "" for a switch
    const char* help;
    std::function<void(LaunchOptions&, const std::string&)> apply;
};

const std::vector<OptionRow>& optionTable()
{
    // Built once on first use; the order of the rows is the order of the usage line and the help.
    static const std::vector<OptionRow> rows = {
        {"--fullscreen", "", "", "play full screen in the desktop's own resolution",
         [](LaunchOptions& o, const std::string&) { o.windowed = false; }},
        {"--windowed", "", "", "play in a resizable window (both override the settings file)",
         [](LaunchOptions& o, const std::string&) { o.windowed = true; }},
        {"--map", "", "FILE", "play the Tiled map FILE, starting straight in the level",
         [](LaunchOptions& o, const std::string& v) { o.mapFile = v; }},
        {"--data", "", "DIR", "read the game's data from DIR (the folder that holds Assets/)",
         [](LaunchOptions& o, const std::string& v) { o.dataFolder = v; }},
        {"--level", "", "N", "start the campaign's level N (a number from 1, or its map's name) straight away",
         [](LaunchOptions& o, const std::string& v) { o.level = v; }},
        {"--watch", "", "", "start the level again from its map whenever the map or a file it names is saved",
         [](LaunchOptions& o, const std::string&) { o.watch = true; }},
        {"--fps", "", "N", "draw at most N frames a second, vertical sync off (0: as many as it can)",
         [](LaunchOptions& o, const std::string& v) { o.frameLimit = framesPerSecond(v); }},
        {"--record", "", "FILE", "record the run (every tick's input) into FILE",
         [](LaunchOptions& o, const std::string& v) { o.recordFile = v; }},
        {"--replay", "", "FILE", "play the recording FILE back; only Escape of the real input counts",
         [](LaunchOptions& o, const std::string& v) { o.replayFile = v; }},
        {"--fast", "", "", "with --replay: play as fast as the machine goes rather than at the recorded pace",
         [](LaunchOptions& o, const std::string&) { o.fast = true; }},
        {"--any-map", "", "", "with --replay: play the recording even on a map other than the one it was made on",
         [](LaunchOptions& o, const std::string&) { o.anyMap = true; }},
        {"--report", "", "FILE", "write the run's end state as JSON into FILE when the game ends",
         [](LaunchOptions& o, const std::string& v) { o.reportFile = v; }},
        {"--help", "-h", "", "show this help and exit",
         [](LaunchOptions& o, const std::string&) { o.showHelp = true; }},
        {"--version", "", "", "show the version and exit",
         [](LaunchOptions& o, const std::string&) { o.showVersion = true; }},
    };
    return rows;
}

const OptionRow* findOption(const std::string& name)
{
    for (const auto& row : optionTable())
        if (name == row.name || (*row.shortName && name == row.shortName))
            return &row;
    return nullptr;
}

} // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments)
{
    Result result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "--map=FILE" and "--map FILE" mean the same.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const OptionRow* row = findOption(name);
        if (!row) {
            // Anything led by a dash is called an unknown option; anything else is an argument no
            // option takes.
            result.error = argument.rfind('-', 0) == 0 ? "unknown option '" + argument + "'"
                                                       : "unexpected argument '" + argument + "'";
            return result;
        }
        std::string value;
        if (*row->valueName) {
            if (equals != std::string::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else {
                result.error = "option '" + name + "' needs a " + row->valueName;
                return result;
            }
            // Both "--map=" and "--map" followed by an empty argument end here.
            if (value.empty()) {
                result.error = "option '" + name + "' needs a " + row->valueName + ", not an empty one";
                return result;
            }
        } else if (equals != std::string::npos) {
            result.error = "option '" + name + "' takes no value";
            return result;
        }
        // A later option overrides an earlier one: "--fullscreen --windowed" leaves windowed true,
        // and a valid "--fps" after an invalid one replaces its -1.
        row->apply(result.options, value);
    }
    // A replay ignores the real input, so there would be nothing to record; and only a replay
    // has a recorded pace to leave behind.
    if (!result.options.recordFile.empty() && !result.options.replayFile.empty())
        result.error = "--record and --replay cannot be used together";
    else if (result.options.fast && result.options.replayFile.empty())
        result.error = "--fast only applies to --replay";
    else if (result.options.anyMap && result.options.replayFile.empty())
        result.error = "--any-map only applies to --replay";
    else if (!result.options.level.empty() && !result.options.mapFile.empty())
        result.error = "--level plays a level of the campaign and --map a map alone: choose one";
    else if (result.options.frameLimit && *result.options.frameLimit < 0)
        result.error =
            "option '--fps' needs a whole number of frames a second from 0 to " + std::to_string(mostFramesPerSecond);
    return result;
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // argv[0], the program's name, is skipped.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

std::string CommandLine::usageLine(const std::string& program)
{
    std::ostringstream line;
    line << "Usage: " << program;
    for (const auto& row : optionTable()) {
        line << " [" << row.name;
        if (*row.valueName)
            line << ' ' << row.valueName;
        line << ']';
    }
    return line.str();
}

std::string CommandLine::helpText(const std::string& program)
{
    std::ostringstream text;
    text << usageLine(program) << "\n\nA top-down action game: beat the skeletons and their boss.\n\nOptions:\n";
    for (const auto& row : optionTable()) {
        std::string left = std::string("  ") + row.name;
        if (*row.valueName)
            left += std::string(" ") + row.valueName;
        if (*row.shortName)
            left += std::string(", ") + row.shortName;
        // Left parts are padded to a column of 20: "  --map FILE" is 12 characters and gets 8
        // spaces, and a part of 20 or more gets a single space.
        text << left << std::string(left.size() < 20 ? 20 - left.size() : 1, ' ') << row.help << '\n';
    }
    text << "\nData folder: --data DIR, else $QUILLMERE_DATA, else the folder beside the program,\n"
            "else the installed data, else the current folder (each must hold Assets/).\n"
            "In the game: W A S D walk, Space dashes, left Alt swings the sword, Escape quits.\n";
    return text.str();
}

std::string CommandLine::versionText(const std::string& program) { return program + " " + QUILLMERE_VERSION; }
