#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"
#include "support/ScriptedRecordings.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/MeleeBA.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "player/StatsCP.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr long long framesPerMinute = 60 * 60;
constexpr long long winWithinFrames = 20 * framesPerMinute;
constexpr long long framesPerShot = 120;
constexpr double minimumWinSeconds = 120.0;

std::shared_ptr<GameObject> find(GameSession& game, const char* idPart)
{
    for (const auto& object : game.level().gameObjects)
        if (object->idContains(idPart))
            return object;
    return nullptr;
}

// Watches the boss's blows land: each one finds the player inside a dash's invulnerability,
// out of the ring, or hurts.
struct BlowWatch {
    void look(GameSession& game)
    {
        auto boss = find(game, "Boss");
        auto player = find(game, "Player");
        auto scheduler = boss ? boss->getComponent<BossAttackCP>() : nullptr;
        auto melee = scheduler ? std::dynamic_pointer_cast<MeleeBA>(scheduler->meleeAbility) : nullptr;
        auto stats = player ? player->getComponent<StatsCP>() : nullptr;
        if (!melee || !stats)
            return;
        landed = melee->blows;
        dodged = melee->blowsDashedThrough + melee->blowsSteppedOutOf;
        health = stats->health;
        maxHealth = stats->maxHealth;
    }

    int landed = 0;
    int dodged = 0;
    int health = 0;
    int maxHealth = 0;
};

TEST(BotWin, ScriptedPlayerBeatsTheShippedLevelFromTheTitleMenu)
{
    GameSession game(scripted::botWin);
    game.frame();
    ASSERT_EQ(game.currentScreen(), "Menu");
    game.clickStart();
    game.frame();
    ASSERT_EQ(game.currentScreen(), "Gameplay");

    // QUILLMERE_BOT_SHOTS=<folder> keeps a picture of every other simulated second.
    const char* shots = std::getenv("QUILLMERE_BOT_SHOTS");
    PlayerBot bot(game);
    BlowWatch blows;
    while (game.currentScreen() == "Gameplay" && game.frames() < winWithinFrames) {
        bot.act();
        if (shots && game.frames() % framesPerShot == 0)
            game.screenshot().saveToFile(std::string(shots) + "/bot_" + std::to_string(game.frames()) + ".png");
        game.frame();
        if (game.currentScreen() == "Gameplay")
            blows.look(game);
    }
    std::cout << "bot: " << game.currentScreen() << " after " << game.simulatedSeconds() << " simulated s ("
              << game.frames() << " frames), health " << blows.health << ", skeletons killed "
              << bot.skeletonsKilled() << ", swings " << bot.swings() << ", dashes " << bot.dashes() << ", boss blows "
              << blows.landed << " (" << blows.dodged << " dodged)" << std::endl;
    EXPECT_EQ(game.currentScreen(), "Win");
    // A real fight: it takes two minutes at least and costs a good part of the health, but a
    // player who never misses a dodge keeps at least half of it.
    EXPECT_GE(game.simulatedSeconds(), minimumWinSeconds);
    EXPECT_GE(blows.health, blows.maxHealth / 2);
    EXPECT_LE(blows.health, blows.maxHealth * 4 / 5);
    EXPECT_GE(blows.landed, 1);
    EXPECT_EQ(blows.dodged, blows.landed) << "a dash over the blow, or a step out of its ring, keeps the player unhurt";
}

} // namespace
