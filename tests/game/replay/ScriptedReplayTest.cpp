#include "support/GameSession.hpp"
#include "support/ReplayRun.hpp"
#include "support/ScriptedRecordings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Each scripted player's run, recorded as it played in-process, replayed in the real game: the
// game must end exactly where the scripted run ended, down to the hash of its whole state.
void expectReplayMatches(const char* name)
{
    const std::string base = GameSession::recordingFolder() + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(base + ".qrec"))
        << "no recording: the scripted-player tests (test_game) make it; ctest runs them first";
    std::ifstream in(base + ".report.json");
    const nlohmann::json recorded = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(recorded.is_discarded()) << "the scripted run left no readable report";

    const ReplayRun replay = ReplayRun::of(base + ".qrec", base + ".replayed.json");
    ASSERT_EQ(replay.process.exitStatus, 0) << replay.process.err;
    ASSERT_TRUE(replay.report.is_object()) << replay.reportText;
    EXPECT_EQ(replay.report["replay"]["ticksPlayed"], replay.report["replay"]["ticksRecorded"]);
    EXPECT_EQ(withoutReplayNotes(replay.report), recorded) << "recorded run:\n"
                                                           << recorded.dump(2) << "\nreplay:\n"
                                                           << replay.report.dump(2);
}

TEST(ScriptedReplay, EveryScriptedRunReplaysInTheGameToTheReportItEndedWith)
{
    for (const char* name : scripted::allRecordings) {
        SCOPED_TRACE(name);
        expectReplayMatches(name);
    }
}

} // namespace
