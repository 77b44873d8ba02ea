#include "support/ScriptedPlay.hpp"
#include "support/ScriptedRecordings.hpp"

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr double minimumWinSeconds = 120.0;

TEST(BotWin, ScriptedPlayerBeatsTheShippedLevelFromTheTitleMenu)
{
    scripted::Play play{scripted::Script::winner};
    play.recordingName = scripted::botWin;
    const scripted::Outcome run = scripted::play(play);
    std::cout << "bot: " << run.screen << " after " << run.simulatedSeconds << " simulated s (" << run.ticks
              << " ticks), health " << run.health << ", skeletons killed " << run.kills << ", swings " << run.swings
              << ", dashes " << run.dashes << ", boss blows " << run.blowsLanded << " (" << run.blowsDodged
              << " dodged)" << std::endl;
    EXPECT_EQ(run.screen, "Win");
    // A real fight: it takes two minutes at least, and a player who never misses a dodge keeps at
    // least half of its health. Every harm is announced, so perfect play may keep all of it.
    EXPECT_GE(run.simulatedSeconds, minimumWinSeconds);
    EXPECT_GE(run.health, run.maxHealth / 2);
    EXPECT_GE(run.blowsLanded, 1);
    EXPECT_EQ(run.blowsDodged, run.blowsLanded)
        << "a dash over the blow, or a step out of its ring, keeps the player unhurt";
}

} // namespace
