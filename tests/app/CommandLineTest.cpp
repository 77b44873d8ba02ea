/*
 * Checks the command-line parser against tables of argument lists, each row giving the words as
 * typed and either a piece of the error it must raise or the options it must yield. The helper
 * parsedRow does the error checks itself and hands back options only for rows that must parse, so
 * each test compares just the fields it owns. Further tests cover the argc/argv form, the watch
 * switch, the record, replay and report files with their pairing rules, the frame limit's range,
 * and the usage, help and version texts.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One row of the main table; expected is read only when error is empty, so error rows leave it
// default-built.
struct Case {
    std::vector<std::string> arguments;
    std::string error; // a piece of the expected error; "" when the line is fine
    LaunchOptions expected;
};

// Builds the expected options of a row from defaults that leave the map and data folder empty and
// both flags off, so a row names only what it changes; with(true, "a b.tmj") is a windowed launch
// of that map.
LaunchOptions with(std::optional<bool> windowed, std::string map = "", std::string data = "", bool help = false,
                   bool version = false)
{
    LaunchOptions options;
    options.windowed = windowed;
    options.mapFile = std::move(map);
    options.dataFolder = std::move(data);
    options.showHelp = help;
    options.showVersion = version;
    return options;
}

// The arguments of a table row as the failure messages show them.
std::string shown(const std::vector<std::string>& arguments)
{
    // Brackets make empty and space-holding arguments visible in a trace: the row {""} shows as
    // "[] " and {"a b.tmj"} as "[a b.tmj] ".
    std::string line;
    for (const auto& word : arguments)
        line += "[" + word + "] ";
    return line;
}

// Parses a table row. A row that expects an error is checked here and answers nothing; any other
// must parse, and answers its options for the caller to compare.
std::optional<LaunchOptions> parsedRow(const std::vector<std::string>& arguments, const std::string& error)
{
    // An error row passes when the result is not ok and its message holds the piece anywhere, so
    // the tables need not spell out whole messages.
    const CommandLine::Result result = CommandLine::parse(arguments);
    if (!error.empty()) {
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
        return std::nullopt;
    }
    EXPECT_TRUE(result.ok()) << result.error;
    // Without this return a failed parse would hand its options back, and the caller would add a
    // mismatch for every field on top of the one failure already reported.
    if (!result.ok())
        return std::nullopt;
    return result.options;
}

// The rows read the rules in turn: the later of --windowed and --fullscreen wins, a repeated --map
// keeps the last file, a value after = may itself hold =, and an option name matches only in full
// and in its own case.
const Case cases[] = {
    {{}, "", with(std::nullopt)},
    {{"--windowed"}, "", with(true)},
    {{"--fullscreen"}, "", with(false)},
    {{"--windowed", "--fullscreen"}, "", with(false)},
    {{"--fullscreen", "--windowed"}, "", with(true)},
    {{"--map", "levels/cave.tmj"}, "", with(std::nullopt, "levels/cave.tmj")},
    {{"--map=levels/cave.tmj"}, "", with(std::nullopt, "levels/cave.tmj")},
    {{"--map", "a b.tmj", "--windowed"}, "", with(true, "a b.tmj")},
    {{"--map", "first.tmj", "--map", "second.tmj"}, "", with(std::nullopt, "second.tmj")},
    {{"--data", "/opt/quillmere"}, "", with(std::nullopt, "", "/opt/quillmere")},
    {{"--data=/opt/x=y"}, "", with(std::nullopt, "", "/opt/x=y")},
    // A value that looks like an option is still the value the player typed.
    {{"--map", "--windowed"}, "", with(std::nullopt, "--windowed")},
    {{"--help"}, "", with(std::nullopt, "", "", true)},
    {{"-h"}, "", with(std::nullopt, "", "", true)},
    {{"--version"}, "", with(std::nullopt, "", "", false, true)},
    {{"--windowed", "--help"}, "", with(true, "", "", true)},
    {{"--bogus"}, "unknown option '--bogus'", {}},
    {{"-x"}, "unknown option '-x'", {}},
    {{"--Windowed"}, "unknown option '--Windowed'", {}},
    {{"--window"}, "unknown option '--window'", {}},
    {{"game.tmj"}, "unexpected argument 'game.tmj'", {}},
    {{"--windowed", "extra"}, "unexpected argument 'extra'", {}},
    {{"--map"}, "option '--map' needs a FILE", {}},
    {{"--data"}, "option '--data' needs a DIR", {}},
    {{"--map="}, "needs a FILE, not an empty one", {}},
    {{"--map", ""}, "needs a FILE, not an empty one", {}},
    {{"--windowed=yes"}, "option '--windowed' takes no value", {}},
    {{"--help=me"}, "option '--help' takes no value", {}},
    {{""}, "unexpected argument ''", {}},
};

TEST(CommandLine, ParsesEveryOptionAndRefusesWhatItDoesNotKnow)
{
    for (const Case& c : cases) {
        // The rows have no names of their own, so every failure in the loop carries the row's
        // arguments instead.
        SCOPED_TRACE(shown(c.arguments));
        const std::optional<LaunchOptions> options = parsedRow(c.arguments, c.error);
        if (!options)
            continue;
        // Only these five fields are compared; watch, the tape files, fast and the frame limit are
        // checked by the tests below.
        EXPECT_EQ(options->windowed, c.expected.windowed);
        EXPECT_EQ(options->mapFile, c.expected.mapFile);
        EXPECT_EQ(options->dataFolder, c.expected.dataFolder);
        EXPECT_EQ(options->showHelp, c.expected.showHelp);
        EXPECT_EQ(options->showVersion, c.expected.showVersion);
    }
}

TEST(CommandLine, ArgcArgvSkipsTheProgramName)
{
    const char* argv[] = {"quillmere", "--windowed", "--map", "x.tmj"};
    // The count includes the program name, which this form of parse drops before reading the
    // remaining three words as the table does.
    const CommandLine::Result result = CommandLine::parse(4, argv);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.options.windowed);
    EXPECT_EQ(result.options.mapFile, "x.tmj");
}

// What the "Play map" command of the Tiled project passes.
TEST(CommandLine, WatchIsASwitchBesideTheMap)
{
    const CommandLine::Result watched = CommandLine::parse({"--map", "level.tmj", "--windowed", "--watch"});
    ASSERT_TRUE(watched.ok()) << watched.error;
    EXPECT_TRUE(watched.options.watch);
    EXPECT_EQ(watched.options.mapFile, "level.tmj");
    // Leaving --watch out leaves it off, and a value on it is refused with the whole message, not
    // just a piece.
    EXPECT_FALSE(CommandLine::parse({"--map", "level.tmj"}).options.watch);
    EXPECT_EQ(CommandLine::parse({"--watch=yes"}).error, "option '--watch' takes no value");
}

TEST(CommandLine, RecordReplayAndReportTakeAFileAndFastOnlyWithAReplay)
{
    // A table of its own because these options touch fields the main table does not compare.
    struct TapeCase {
        std::vector<std::string> arguments;
        std::string error; // a piece of the expected error; "" when the line is fine
        std::string record, replay, report;
        bool fast;
    };
    // A parsing row may give these options in any order beside --map or --windowed; --fast counts
    // only with --replay, --record and --replay refuse each other, and a value on --fast is
    // refused even with a replay present.
    const TapeCase tapeCases[] = {
        {{"--record", "run.qrec"}, "", "run.qrec", "", "", false},
        {{"--replay=run.qrec", "--fast", "--report", "end.json"}, "", "", "run.qrec", "end.json", true},
        {{"--report", "end.json", "--record", "run.qrec", "--windowed"}, "", "run.qrec", "", "end.json", false},
        {{"--replay", "run.qrec", "--map", "cave.tmj"}, "", "", "run.qrec", "", false},
        {{"--record", "a.qrec", "--replay", "b.qrec"},
         "--record and --replay cannot be used together",
         "",
         "",
         "",
         false},
        {{"--fast"}, "--fast only applies to --replay", "", "", "", false},
        {{"--record", "a.qrec", "--fast"}, "--fast only applies to --replay", "", "", "", false},
        {{"--replay"}, "option '--replay' needs a FILE", "", "", "", false},
        {{"--report="}, "needs a FILE, not an empty one", "", "", "", false},
        {{"--fast=yes", "--replay", "a.qrec"}, "option '--fast' takes no value", "", "", "", false},
    };
    for (const TapeCase& c : tapeCases) {
        SCOPED_TRACE(shown(c.arguments));
        const std::optional<LaunchOptions> options = parsedRow(c.arguments, c.error);
        if (!options)
            continue;
        EXPECT_EQ(options->recordFile, c.record);
        EXPECT_EQ(options->replayFile, c.replay);
        EXPECT_EQ(options->reportFile, c.report);
        EXPECT_EQ(options->fast, c.fast);
    }
}

TEST(CommandLine, FpsTakesAWholeNumberOfFramesASecond)
{
    struct FpsCase {
        std::vector<std::string> arguments;
        std::string error;
        std::optional<int> limit;
    };
    // No --fps leaves the limit unset rather than 0; 0 and 1000 are the ends of the accepted
    // range, and a number with letters after it is refused with the same range message as one
    // outside it.
    const FpsCase cases[] = {
        {{}, "", std::nullopt},
        {{"--fps", "30"}, "", 30},
        {{"--fps=144", "--replay", "run.qrec"}, "", 144},
        {{"--fps", "0"}, "", 0},
        {{"--fps", "1000"}, "", 1000},
        {{"--fps", "1001"}, "from 0 to 1000", std::nullopt},
        {{"--fps", "-5"}, "from 0 to 1000", std::nullopt},
        {{"--fps", "60hz"}, "from 0 to 1000", std::nullopt},
        {{"--fps"}, "option '--fps' needs a N", std::nullopt},
    };
    for (const FpsCase& c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        const std::optional<LaunchOptions> options = parsedRow(c.arguments, c.error);
        // Error rows return no options, so only the rows that parse compare the limit.
        if (options) {
            EXPECT_EQ(options->frameLimit, c.limit);
        }
    }
}

TEST(CommandLine, UsageAndHelpNameEveryOption)
{
    const std::string usage = CommandLine::usageLine("quillmere");
    const std::string help = CommandLine::helpText("quillmere");
    // The usage must be a single line and the help must begin with it; both must name every option
    // with its argument word, and the help must also mention the data environment variable.
    EXPECT_EQ(usage.find('\n'), std::string::npos);
    EXPECT_EQ(help.rfind(usage, 0), 0u);
    for (const char* option : {"--fullscreen", "--windowed", "--map FILE", "--data DIR", "--watch", "--fps N",
                               "--record FILE", "--replay FILE", "--fast", "--report FILE", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_NE(help.find("QUILLMERE_DATA"), std::string::npos);
    // The version text starts with the program name it was given, then a major version of 1.
    EXPECT_EQ(CommandLine::versionText("quillmere").rfind("quillmere 1.", 0), 0u);
}

} // namespace
