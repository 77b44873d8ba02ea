#include "support/ScriptedPlay.hpp"

#include "characters/GameSettings.hpp"
#include "level/LevelDifficulty.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// The campaign from the title, as a person plays it: five tries a level at most, each a few
// minutes at most.
constexpr int triesPerLevel = 5;
constexpr long long tryTicks = 6 * 60 * 60;

struct SeededCampaign {
    unsigned int seed;
    scripted::CampaignOutcome outcome;
};

std::string clock(double seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d:%04.1f", static_cast<int>(seconds) / 60,
                  seconds - 60.0 * static_cast<double>(static_cast<int>(seconds) / 60));
    return text;
}

std::vector<SeededCampaign> campaignTen(Difficulty difficulty)
{
    std::vector<SeededCampaign> results;
    for (unsigned int seed = 1; seed <= runs; ++seed) {
        scripted::Play play{scripted::Script::human};
        play.seed = seed;
        play.difficulty = difficulty;
        play.tickLimit = tryTicks;
        results.push_back({seed, scripted::playCampaign(play, triesPerLevel)});
    }
    // Per level: in how many seeds it was cleared, at the first try, the tries and time it took.
    std::cout << "human-limited player, the campaign, " << difficultyName(difficulty) << ":\n"
              << "| level | cleared | at the first try | tries (mean, most) | time a seed (mean, most) | damage "
                 "taken (mean) |\n"
              << "|---|---|---|---|---|---|\n";
    const std::size_t levels = results.front().outcome.levels.size();
    for (std::size_t i = 0; i < levels; ++i) {
        int cleared = 0, first = 0, tries = 0, mostTries = 0, damage = 0;
        double seconds = 0.0, mostSeconds = 0.0;
        for (const SeededCampaign& r : results) {
            const scripted::LevelOutcome& level = r.outcome.levels.at(i);
            cleared += level.cleared ? 1 : 0;
            first += level.cleared && level.tries == 1 ? 1 : 0;
            tries += level.tries;
            damage += level.damageTaken;
            mostTries = std::max(mostTries, level.tries);
            seconds += level.simulatedSeconds;
            mostSeconds = std::max(mostSeconds, level.simulatedSeconds);
        }
        char mean[16];
        std::snprintf(mean, sizeof mean, "%.1f", static_cast<double>(tries) / runs);
        std::cout << "| " << results.front().outcome.levels[i].title << " | " << cleared << " / " << runs << " | "
                  << first << " / " << runs << " | " << mean << ", " << mostTries << " | " << clock(seconds / runs)
                  << ", " << clock(mostSeconds) << " | " << damage / runs << " |\n";
    }
    std::cout << "the whole campaign, seed by seed:";
    for (const SeededCampaign& r : results)
        std::cout << " " << r.seed << ": " << clock(r.outcome.simulatedSeconds)
                  << (r.outcome.cleared() ? "" : " (not all)");
    std::cout << std::endl;
    return results;
}

// In how many seeds the level was cleared within its tries, and at its first.
int clearedIn(const std::vector<SeededCampaign>& results, std::size_t level, bool atTheFirstTry = false)
{
    int count = 0;
    for (const SeededCampaign& r : results) {
        const scripted::LevelOutcome& played = r.outcome.levels.at(level);
        count += played.cleared && (!atTheFirstTry || played.tries == 1) ? 1 : 0;
    }
    return count;
}

// Tuned for people: on Normal every level is cleared within its tries in most seeds, and most
// seeds play the whole campaign, retries and all, in eight to fifteen minutes (a seed stuck at the
// boss for all five tries takes longer).
TEST(HumanCampaign, NormalClearsEveryLevelInEightSeedsOfTenMostInEightToFifteenMinutes)
{
    const std::vector<SeededCampaign> results = campaignTen(Difficulty::Normal);
    ASSERT_EQ(results.front().outcome.levels.size(), 4u);
    for (std::size_t level = 0; level < results.front().outcome.levels.size(); ++level)
        EXPECT_GE(clearedIn(results, level), 8) << results.front().outcome.levels[level].title;
    int withinTime = 0;
    for (const SeededCampaign& r : results) {
        const double seconds = r.outcome.simulatedSeconds;
        withinTime += r.outcome.cleared() && seconds >= 8 * 60.0 && seconds <= 15 * 60.0 ? 1 : 0;
        // Nobody gets through in less.
        EXPECT_GE(seconds, 8 * 60.0) << "seed " << r.seed;
    }
    EXPECT_GE(withinTime, 8);
}

TEST(HumanCampaign, EasyClearsEveryLevelInEverySeed)
{
    const std::vector<SeededCampaign> results = campaignTen(Difficulty::Easy);
    for (std::size_t level = 0; level < results.front().outcome.levels.size(); ++level)
        EXPECT_EQ(clearedIn(results, level), runs) << results.front().outcome.levels[level].title;
}

TEST(HumanCampaign, HardSeldomWinsTheBossHallAtTheFirstTry)
{
    const std::vector<SeededCampaign> results = campaignTen(Difficulty::Hard);
    EXPECT_LE(clearedIn(results, results.front().outcome.levels.size() - 1, true), 3);
}

TEST(HumanCampaign, ThePerfectPlayerClearsEveryLevelAtTheFirstTryOnEveryDifficulty)
{
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        scripted::Play play{scripted::Script::winner};
        play.difficulty = difficulty;
        play.tickLimit = tryTicks;
        const scripted::CampaignOutcome outcome = scripted::playCampaign(play, 1);
        std::cout << "the perfect player, " << difficultyName(difficulty) << ":";
        for (const scripted::LevelOutcome& level : outcome.levels)
            std::cout << " " << level.title << " " << (level.cleared ? clock(level.simulatedSeconds) : "lost") << " ("
                      << level.deaths << " deaths, " << level.damageTaken << " damage, "
                      << clock(level.simulatedSeconds) << ");";
        std::cout << std::endl;
        ASSERT_EQ(outcome.levels.size(), 4u);
        EXPECT_TRUE(outcome.cleared()) << difficultyName(difficulty);
    }
}

} // namespace
