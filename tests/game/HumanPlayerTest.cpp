#include "support/ScriptedPlay.hpp"

#include "characters/GameSettings.hpp"
#include "level/LevelDifficulty.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int runs = 10;
// Long enough for any fight; a run still going then counts as lost.
constexpr long long giveUpTicks = 8 * 60 * 60;

struct SeededRun {
    unsigned int seed;
    scripted::Outcome outcome;
    bool won() const { return outcome.screen == "Win"; }
};

// Ten games from the title menu to their end screens, played by the human-limited player with
// seeds 1 to 10, and their table.
std::vector<SeededRun> playTen(Difficulty difficulty)
{
    std::vector<SeededRun> results;
    for (unsigned int seed = 1; seed <= runs; ++seed) {
        scripted::Play play{scripted::Script::human};
        play.seed = seed;
        play.difficulty = difficulty;
        play.tickLimit = giveUpTicks;
        results.push_back({seed, scripted::play(play)});
    }
    std::cout << "human-limited player, " << difficultyName(difficulty) << ":\n"
              << "| seed | result | time (s) | health left | boss health left | skeletons | swings | dashes | boss "
                 "blows (dodged) |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    for (const SeededRun& r : results) {
        const scripted::Outcome& o = r.outcome;
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", o.simulatedSeconds);
        std::cout << "| " << r.seed << " | " << o.screen << " | " << seconds << " | " << o.health << " / "
                  << o.maxHealth << " | " << o.bossHealth << " | " << o.kills << " | " << o.swings << " | " << o.dashes
                  << " | " << o.blowsLanded << " (" << o.blowsDodged << ") |\n";
    }
    std::cout << std::flush;
    // Every blow taken was announced for at least the difficulty's shortest warning.
    const float shortest = LevelDifficulty::of(difficulty).shortestWarningSeconds - 0.001f;
    for (const SeededRun& r : results) {
        if (r.outcome.blowsTaken > 0) {
            EXPECT_GE(r.outcome.shortestWarningSeconds, shortest) << "seed " << r.seed;
        }
    }
    return results;
}

int wins(const std::vector<SeededRun>& results)
{
    int count = 0;
    for (const SeededRun& r : results)
        count += r.won() ? 1 : 0;
    return count;
}

// Tuned for people: over ten seeded runs the human-limited player wins most, not all, and every
// win takes two to four minutes.
TEST(HumanPlayer, NormalIsWonSixToNineTimesInTenEachInTwoToFourMinutes)
{
    const std::vector<SeededRun> results = playTen(Difficulty::Normal);
    const int won = wins(results);
    EXPECT_GE(won, 6);
    EXPECT_LE(won, 9);
    for (const SeededRun& r : results) {
        if (!r.won())
            continue;
        EXPECT_GE(r.outcome.simulatedSeconds, 120.0) << "seed " << r.seed;
        EXPECT_LE(r.outcome.simulatedSeconds, 240.0) << "seed " << r.seed;
        EXPECT_GE(r.outcome.health, 0) << "seed " << r.seed;
    }
}

TEST(HumanPlayer, EasyIsAlwaysWonAndHardSeldom)
{
    EXPECT_EQ(wins(playTen(Difficulty::Easy)), runs);
    EXPECT_LE(wins(playTen(Difficulty::Hard)), 3);
}

} // namespace
