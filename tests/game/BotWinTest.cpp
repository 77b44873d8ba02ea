#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"

#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "player/StatsCP.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr long long framesPerMinute = 60 * 60;
constexpr long long winWithinFrames = 20 * framesPerMinute;

int playerHealth(GameSession& game)
{
    for (const auto& object : game.level().gameObjects)
        if (object->idContains("Player"))
            if (auto stats = object->getComponent<StatsCP>())
                return stats->health;
    return 0;
}

TEST(BotWin, ScriptedPlayerBeatsTheShippedLevelFromTheTitleMenu)
{
    GameSession game;
    game.frame();
    ASSERT_EQ(game.currentScreen(), "Menu");
    game.clickStart();
    game.frame();
    ASSERT_EQ(game.currentScreen(), "Gameplay");

    // QUILLMERE_BOT_SHOTS=<folder> keeps a picture of every other simulated second.
    const char* shots = std::getenv("QUILLMERE_BOT_SHOTS");
    PlayerBot bot(game);
    int health = playerHealth(game);
    while (game.currentScreen() == "Gameplay" && game.frames() < winWithinFrames) {
        bot.act();
        const bool shoot = shots && game.frames() % 120 == 0;
        if (shoot)
            game.screenshot().saveToFile(std::string(shots) + "/bot_" + std::to_string(game.frames() / 60) + ".png");
        game.frame();
        if (game.currentScreen() == "Gameplay")
            health = playerHealth(game);
    }
    std::cout << "bot: " << game.currentScreen() << " after " << game.simulatedSeconds() << " simulated s ("
              << game.frames() << " frames), health " << health << ", skeletons killed " << bot.skeletonsKilled()
              << ", swings " << bot.swings() << ", dashes " << bot.dashes() << " (" << bot.blowDodges()
              << " over the boss's blow)" << std::endl;
    EXPECT_EQ(game.currentScreen(), "Win");
    EXPECT_GT(health, 0);
}

} // namespace
