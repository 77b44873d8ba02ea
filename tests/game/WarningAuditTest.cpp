#include "support/ScriptedPlay.hpp"

#include "characters/GameSettings.hpp"
#include "level/LevelDifficulty.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nothing takes the player's health unless its warning (a raised weapon's glint, the blow's
// filling danger zone) showed long enough before: the difficulty's shortest warning, never under
// a quarter second. The players that take the most blows, on every difficulty.
TEST(WarningAudit, NoBlowLandsWithAShorterWarningThanTheDifficultyAllows)
{
    constexpr float neverUnderSeconds = 0.25f;
    // A tick's rounding.
    constexpr float slackSeconds = 0.001f;
    const scripted::Script scripts[] = {scripted::Script::neverDashes, scripted::Script::walksIntoBoss,
                                        scripted::Script::human};
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        const float shortest = LevelDifficulty::of(difficulty).shortestWarningSeconds;
        EXPECT_GE(shortest, neverUnderSeconds);
        for (scripted::Script script : scripts) {
            SCOPED_TRACE(std::string(difficultyName(difficulty)) + ", " + scripted::nameOf(script));
            scripted::Play play{script};
            play.difficulty = difficulty;
            play.tickLimit = 6 * 60 * 60;
            const scripted::Outcome run = scripted::play(play);
            if (script != scripted::Script::human) {
                EXPECT_GT(run.blowsTaken, 0) << "a player who never dashes is hurt";
            }
            if (run.blowsTaken > 0) {
                EXPECT_GE(run.shortestWarningSeconds, shortest - slackSeconds) << run.blowsTaken << " blows taken";
            }
        }
    }
}

} // namespace
