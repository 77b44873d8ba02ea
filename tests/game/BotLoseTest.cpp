#include "support/ScriptedPlay.hpp"
#include "support/ScriptedRecordings.hpp"

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr long long loseWithinTicks = 5 * 60 * 60;
// Within this distance of the boss the player is in the reach of its blow.
constexpr float bossReachPixels = 250.f;

TEST(BotLose, PlayerWhoDoesNotDefendThemselvesReachesTheDefeatScreen)
{
    struct Case {
        scripted::Script script;
        const char* recording;
        bool fallsAtTheBoss;
    };
    const Case cases[] = {
        {scripted::Script::standsStill, scripted::botLoseStandingStill, false},
        {scripted::Script::walksIntoBoss, scripted::botLoseWalkingIntoBoss, true},
        // The skeletons on the way do not stop it: the boss's blows, which only a dash escapes, do.
        {scripted::Script::neverDashes, scripted::botLoseNeverDashing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(scripted::nameOf(c.script));
        scripted::Play play{c.script};
        play.recordingName = c.recording;
        play.tickLimit = loseWithinTicks;
        const scripted::Outcome run = scripted::play(play);
        std::cout << scripted::nameOf(c.script) << ": " << run.screen << " after " << run.simulatedSeconds
                  << " simulated s" << std::endl;
        EXPECT_EQ(run.screen, "Loose");
        if (c.fallsAtTheBoss) {
            EXPECT_LT(run.lastDistanceToBoss, bossReachPixels);
        }
    }
}

} // namespace
