#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/MeleeBA.hpp"
#include "core/Settings.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "player/StatsCP.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long long framesPerMinute = 60 * 60;
// Long enough for any fight; a run still going then counts as lost.
constexpr long long giveUpFrames = 8 * framesPerMinute;
constexpr int runs = 10;

struct FightRun {
    unsigned int seed = 0;
    std::string screen;
    double seconds = 0.0;
    int health = 0;
    int maxHealth = 0;
    int bossHealth = 0;
    int kills = 0;
    int swings = 0;
    int dashes = 0;
    int blows = 0;
    int blowsDodged = 0;
    bool won() const { return screen == "Win"; }
};

const char* nameOf(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy:
        return "Easy";
    case Difficulty::Hard:
        return "Hard";
    case Difficulty::Normal:
        break;
    }
    return "Normal";
}

std::shared_ptr<GameObject> find(GameSession& game, const char* idPart)
{
    for (const auto& object : game.level().gameObjects)
        if (object->idContains(idPart))
            return object;
    return nullptr;
}

// One game from the title menu to its end screen, played by the scripted player.
FightRun play(const PlayerBot::Options& options, Difficulty difficulty)
{
    Settings::current().difficulty = difficulty;
    FightRun run;
    run.seed = options.seed;
    GameSession game;
    game.frame();
    game.clickStart();
    game.frame();
    PlayerBot bot(game, options);
    while (game.currentScreen() == "Gameplay" && game.frames() < giveUpFrames) {
        bot.act();
        game.frame();
        if (game.currentScreen() != "Gameplay")
            break;
        auto player = find(game, "Player");
        auto boss = find(game, "Boss");
        if (auto stats = player ? player->getComponent<StatsCP>() : nullptr) {
            run.health = stats->health;
            run.maxHealth = stats->maxHealth;
        }
        if (auto stats = boss ? boss->getComponent<StatsCP>() : nullptr)
            run.bossHealth = stats->health;
        auto scheduler = boss ? boss->getComponent<BossAttackCP>() : nullptr;
        if (auto melee = scheduler ? std::dynamic_pointer_cast<MeleeBA>(scheduler->meleeAbility) : nullptr) {
            run.blows = melee->blows;
            run.blowsDodged = melee->blowsDashedThrough + melee->blowsSteppedOutOf;
        }
    }
    run.screen = game.currentScreen();
    run.seconds = game.simulatedSeconds();
    run.kills = bot.skeletonsKilled();
    run.swings = bot.swings();
    run.dashes = bot.dashes();
    Settings::resetCurrent();
    return run;
}

std::vector<FightRun> playTen(Difficulty difficulty)
{
    std::vector<FightRun> results;
    for (int seed = 1; seed <= runs; ++seed)
        results.push_back(play(PlayerBot::humanLimits(static_cast<unsigned int>(seed)), difficulty));
    std::cout << "human-limited player, " << nameOf(difficulty) << ":\n"
              << "| seed | result | time (s) | health left | boss health left | skeletons | swings | dashes | boss blows (dodged) |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    for (const FightRun& r : results) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
        std::cout << "| " << r.seed << " | " << r.screen << " | " << seconds << " | " << r.health << " / " << r.maxHealth
                  << " | " << r.bossHealth << " | " << r.kills << " | " << r.swings << " | " << r.dashes << " | "
                  << r.blows << " (" << r.blowsDodged << ") |\n";
    }
    std::cout << std::flush;
    return results;
}

int wins(const std::vector<FightRun>& results)
{
    int count = 0;
    for (const FightRun& r : results)
        count += r.won() ? 1 : 0;
    return count;
}

// Tuned for people: over ten seeded runs the human-limited player wins most, not all, and every
// win takes two to four minutes.
TEST(HumanPlayer, NormalIsWonSixToNineTimesInTenEachInTwoToFourMinutes)
{
    const std::vector<FightRun> results = playTen(Difficulty::Normal);
    const int won = wins(results);
    EXPECT_GE(won, 6);
    EXPECT_LE(won, 9);
    for (const FightRun& r : results) {
        if (!r.won())
            continue;
        EXPECT_GE(r.seconds, 120.0) << "seed " << r.seed;
        EXPECT_LE(r.seconds, 240.0) << "seed " << r.seed;
        EXPECT_GE(r.health, 0) << "seed " << r.seed;
    }
}

TEST(HumanPlayer, EasyIsAlwaysWonAndHardSeldom)
{
    EXPECT_EQ(wins(playTen(Difficulty::Easy)), runs);
    EXPECT_LE(wins(playTen(Difficulty::Hard)), 3);
}

} // namespace
