#include "app/RecordedSettings.hpp"
#include "characters/Kinds.hpp"
#include "characters/GameSettings.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "support/BadRecordings.hpp"
#include "support/Events.hpp"
#include "support/GameSession.hpp"
#include "support/GameProcess.hpp"
#include "support/ReplayRun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int badInputStatus = 2;
// Starting a display, the game and the script takes seconds, or minutes on a crowded machine.
constexpr int handRunTimeoutSeconds = 600;

// A folder of this test process's own: other checkouts may run the same tests at the same time.
fs::path scratchFolder() { return fs::temp_directory_path() / ("quillmere_replay_tests_" + std::to_string(getpid())); }

// Removes the scratch folder when this process ends.
struct ScratchCleanup {
    ~ScratchCleanup() { fs::remove_all(scratchFolder()); }
} scratchCleanup;

fs::path scratch(const std::string& name)
{
    const fs::path folder = scratchFolder();
    fs::create_directories(folder);
    return folder / name;
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

long lineCount(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

TEST(ReplayExecutable, AFileThatIsNotAWholeRecordingIsOneLineAndStatusTwo)
{
    const fs::path path = scratch("bad.qrec");
    for (const auto& c : badRecordings::all()) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        const GameProcess::Result run =
            GameProcess(QUILLMERE_SOURCE_DIR).arguments({"--replay", path.string()}).runAlone(60);
        EXPECT_EQ(run.exitStatus, badInputStatus);
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(path.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.explanation), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "no window may open for a bad recording";
    }
    const GameProcess::Result missing =
        GameProcess(QUILLMERE_SOURCE_DIR).arguments({"--replay", scratch("never_written.qrec").string()}).runAlone(60);
    EXPECT_EQ(missing.exitStatus, badInputStatus);
    EXPECT_EQ(lineCount(missing.err), 1) << missing.err;
}

TEST(ReplayExecutable, ARecordingFromAnotherVersionSaysSoInOneLineAndPlaysOn)
{
    const fs::path recording = scratch("old_version.qrec");
    const fs::path report = scratch("old_version.json");
    // Two ticks on the title menu, the second closed by the window's close button.
    writeBytes(recording,
               badRecordings::sealed(
                   Recording::headerText("0.9.0", 0, RecordedSettings::lines(GameSettings())) + "tick 1\nclose\n", 2));
    const ReplayRun run = ReplayRun::of(recording.string(), report.string());
    EXPECT_EQ(run.process.exitStatus, 0) << run.process.err;
    EXPECT_NE(run.process.err.find("recorded by version 0.9.0"), std::string::npos) << run.process.err;
    EXPECT_NE(run.process.err.find("plays on"), std::string::npos) << run.process.err;
    ASSERT_TRUE(run.report.is_object()) << run.reportText;
    EXPECT_EQ(run.report["screen"], "Menu");
    EXPECT_EQ(run.report["ticks"], 1) << "the close ends the run before its tick";
    EXPECT_EQ(run.report["simulatedSeconds"].get<double>(), static_cast<double>(1.f / 60.f));
    EXPECT_EQ(run.report["replay"]["ticksPlayed"], 2);
    EXPECT_EQ(run.report["replay"]["stoppedByPlayer"], false);
    EXPECT_EQ(run.report["levelsStarted"], 0);
    EXPECT_TRUE(run.report["player"].is_null());
}

// A recording names the map it was made on. On another map, or on the same one changed, it would
// play to another end: it is refused in one line naming both, before any window opens, unless
// --any-map asks for it. A recording from before the line plays anywhere (the test above).
TEST(ReplayExecutable, ARecordingFromAnotherMapIsRefusedInOneLineUnlessForced)
{
    struct Case {
        const char* name;
        const char* mapLine;
        const char* said;
    };
    const Case cases[] = {
        {"another map", "0123456789abcdef elsewhere.tmj",
         "recorded on elsewhere.tmj (map 0123456789abcdef), not on game.tmj (map "},
        {"the same map changed", "0123456789abcdef game.tmj",
         "recorded on game.tmj (map 0123456789abcdef), not on a changed game.tmj (map "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path recording = scratch("other_map.qrec");
        const fs::path report = scratch("other_map.json");
        std::vector<Recording::GameLine> lines = RecordedSettings::lines(GameSettings());
        lines.push_back({"map", c.mapLine});
        writeBytes(recording,
                   badRecordings::sealed(Recording::headerText(QUILLMERE_VERSION, 0, lines) + "tick 1\nclose\n", 2));
        const GameProcess::Result refused =
            GameProcess(QUILLMERE_SOURCE_DIR).arguments({"--replay", recording.string()}).runAlone(60);
        EXPECT_EQ(refused.exitStatus, badInputStatus);
        EXPECT_EQ(lineCount(refused.err), 1) << refused.err;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--any-map"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "") << "no window may open for a refused recording";

        std::remove(report.string().c_str());
        const GameProcess::Result forced =
            GameProcess(QUILLMERE_SOURCE_DIR)
                .arguments({"--replay", recording.string(), "--any-map", "--fast", "--report", report.string()})
                .runAlone();
        EXPECT_EQ(forced.exitStatus, 0) << forced.err;
        std::ifstream written(report);
        EXPECT_TRUE(written.good()) << forced.err;
    }
}

// Bytes from a hostile recording reach the terminal escaped.
TEST(ReplayExecutable, ControlBytesFromARecordingAreShownEscaped)
{
    const fs::path recording = scratch("escape.qrec");
    const std::string header = Recording::headerText("1.0.0", 0, RecordedSettings::lines(GameSettings()));
    writeBytes(recording, badRecordings::sealed(header + "tick 0\n\x1b]0;owned\x07\r\n", 1));
    const GameProcess::Result run =
        GameProcess(QUILLMERE_SOURCE_DIR).arguments({"--replay", recording.string()}).runAlone(60);
    EXPECT_EQ(run.exitStatus, badInputStatus);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unknown line \"\\x1b]0;owned\\x07\\r\""), std::string::npos) << run.err;
}

TEST(ReplayExecutable, MisusedOptionsAreRefusedBeforeAnyWindowOpens)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--fast"},
        {"--any-map"},
        {"--record"},
        {"--replay", ""},
        {"--record", scratch("a.qrec").string(), "--replay", scratch("b.qrec").string()},
        {"--record", "/nonexistent-folder/a.qrec"},
        {"--rewind"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        const GameProcess::Result run = GameProcess(QUILLMERE_SOURCE_DIR).arguments(arguments).runAlone(60);
        EXPECT_EQ(run.exitStatus, badInputStatus) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

// A replay at the recorded pace, watched by someone who clicks "Start" and then presses Escape:
// the click is not theirs to make, the Escape stops the replay.
TEST(ReplayExecutable, DuringAReplayOnlyEscapeFromTheRealKeyboardCounts)
{
    constexpr int menuTicks = 60 * 60 * 10; // ten minutes on the title menu
    const std::string body = Recording::headerText(QUILLMERE_VERSION, 0, RecordedSettings::lines(GameSettings()));
    const fs::path recording = scratch("long_menu.qrec");
    const fs::path report = scratch("long_menu.json");
    writeBytes(recording, badRecordings::sealed(body, menuTicks));
    fs::remove(report);

    const GameProcess::Result run = GameProcess(QUILLMERE_SOURCE_DIR)
                                        .arguments({"--replay", recording.string(), "--report", report.string()})
                                        .click(960, 590)
                                        .wait(1)
                                        .run(handRunTimeoutSeconds);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.aliveAtEscape);
    std::ifstream in(report);
    const nlohmann::json written = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["screen"], "Menu") << "the real click on Start must not reach the game";
    EXPECT_EQ(written["replay"]["stoppedByPlayer"], true);
    EXPECT_LT(written["replay"]["ticksPlayed"].get<int>(), menuTicks);
    EXPECT_GT(written["replay"]["ticksPlayed"].get<int>(), 0);
}

float playerX(GameSession& game)
{
    for (const auto& object : game.level().world.list())
        if (object->is(Kinds::player()))
            return object->getComponent<TransformationCP>()->getPosition().x;
    return 0.f;
}

// A run played with the arrow keys bound to walking, replayed by a game whose settings keep the
// default W A S D: the replay walks all the same, because the recording carries its bindings.
TEST(ReplayExecutable, AReplayPlaysWithTheKeysTheRunWasRecordedWith)
{
    constexpr int walkFrames = 60;
    const char* const name = "ArrowKeyWalker";
    float startX = 0.f;
    float endX = 0.f;
    {
        GameSettings::current().keys.right = sf::Keyboard::Right;
        GameSession game(name);
        game.frame();
        game.clickStart();
        game.frame();
        ASSERT_EQ(game.currentScreen(), "Gameplay");
        startX = playerX(game);
        game.post(events::keyPressed(sf::Keyboard::Right));
        for (int i = 0; i < walkFrames; ++i)
            game.frame();
        game.post(events::keyReleased(sf::Keyboard::Right));
        game.frame();
        endX = playerX(game);
    }
    ASSERT_GT(endX, startX) << "the arrow key walks the recorded player";
    const std::string base = GameSession::recordingFolder() + "/" + name;
    std::ifstream in(base + ".report.json");
    const nlohmann::json recorded = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(recorded.is_object());

    const ReplayRun replay = ReplayRun::of(base + ".qrec", base + ".replayed.json");
    ASSERT_EQ(replay.process.exitStatus, 0) << replay.process.err;
    EXPECT_EQ(withoutReplayNotes(replay.report), recorded);
    EXPECT_EQ(replay.report["player"]["x"].get<float>(), endX);

    // Watched at half speed with the shake off, as a player who asked for comfort would: the same
    // ticks, the same end.
    const fs::path slowReport = scratch("comfort.json");
    const GameProcess::Result slow = GameProcess(QUILLMERE_SOURCE_DIR)
                                         .arguments({"--replay", base + ".qrec", "--report", slowReport.string()})
                                         .settings("[comfort]\nscreen_shake = 0\ngame_speed = 50\n")
                                         .runAlone();
    ASSERT_EQ(slow.exitStatus, 0) << slow.err;
    std::ifstream slowText(slowReport);
    EXPECT_EQ(withoutReplayNotes(nlohmann::json::parse(slowText, nullptr, false)), recorded);
}

// The player's side: a run played by hand through the window (xdotool) with --record replays to
// the same report, hash and all, every time, and that is the report the run itself ended with.
// The run starts on the title and plays the campaign's first level; its replay does the same.
TEST(ReplayExecutable, AHandPlayedRecordingReplaysToTheSameReportEveryTime)
{
    const fs::path recording = scratch("by_hand.qrec");
    const fs::path liveReport = scratch("by_hand_live.json");
    fs::remove(recording);
    fs::remove(liveReport);
    const GameProcess::Result played = GameProcess(QUILLMERE_SOURCE_DIR)
                                           .arguments({"--record", recording.string(), "--report", liveReport.string()})
                                           .click(960, 590)
                                           .wait(1)
                                           .hold("d", 1.0)
                                           .key("space")
                                           .hold("s", 0.6)
                                           .key("Alt_L")
                                           .wait(0.5)
                                           .run(handRunTimeoutSeconds);
    ASSERT_EQ(played.exitStatus, 0) << played.err;
    const Recording::ReadResult read = Recording::readFile(recording.string(), RecordedSettings::rules());
    ASSERT_TRUE(read.ok) << read.error;
    const std::uint64_t ticks = read.recording.tickCount;
    std::ifstream liveText(liveReport);
    const nlohmann::json live = nlohmann::json::parse(liveText, nullptr, false);
    ASSERT_TRUE(live.is_object());

    constexpr int replays = 2;
    std::string first;
    for (int i = 0; i < replays; ++i) {
        SCOPED_TRACE("replay " + std::to_string(i + 1));
        const ReplayRun run = ReplayRun::of(recording.string(), scratch("by_hand.json").string());
        ASSERT_EQ(run.process.exitStatus, 0) << run.process.err;
        ASSERT_TRUE(run.report.is_object()) << run.reportText;
        EXPECT_EQ(run.report["screen"], "Gameplay") << "the run ended with Escape in the level";
        EXPECT_EQ(run.report["ticks"], ticks);
        EXPECT_EQ(run.report["replay"]["ticksPlayed"], ticks);
        EXPECT_EQ(run.report["levelsStarted"], 1);
        EXPECT_TRUE(run.report["player"].is_object());
        EXPECT_EQ(run.report["campaign"]["level"], 1) << "Start plays the campaign's first level";
        EXPECT_EQ(run.report["campaign"]["deaths"], 0);
        EXPECT_EQ(withoutReplayNotes(run.report), withoutReplayNotes(live));
        if (i == 0)
            first = run.reportText;
        else
            EXPECT_EQ(run.reportText, first);
    }
}

} // namespace
