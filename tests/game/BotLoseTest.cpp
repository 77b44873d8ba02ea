#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"
#include "support/ScriptedRecordings.hpp"

#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <iostream>
#include <optional>

namespace {

constexpr long long framesPerMinute = 60 * 60;
constexpr long long loseWithinFrames = 5 * framesPerMinute;
// Within this distance of the boss the player is in the reach of its blow.
constexpr float bossReachPixels = 250.f;

float distanceToBoss(GameSession& game)
{
    std::shared_ptr<GameObject> player;
    std::shared_ptr<GameObject> boss;
    for (const auto& object : game.level().gameObjects) {
        if (object->idContains("Player"))
            player = object;
        if (object->idContains("Boss"))
            boss = object;
    }
    if (!player || !boss)
        return 0.f;
    const sf::Vector2f d =
        player->getComponent<TransformationCP>()->getPosition() - boss->getComponent<TransformationCP>()->getPosition();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

TEST(BotLose, PlayerWhoDoesNotDefendThemselvesReachesTheDefeatScreen)
{
    struct Case {
        const char* name;
        std::optional<PlayerBot::Options> bot; // none: no key is ever pressed
        const char* recording;
        bool fallsAtTheBoss;
    };
    PlayerBot::Options walkIntoBoss;
    walkIntoBoss.dash = false;
    walkIntoBoss.fight = false;
    walkIntoBoss.pushIntoBoss = true;
    PlayerBot::Options neverDashes;
    neverDashes.dash = false;
    const Case cases[] = {
        {"stands still at the start", std::nullopt, scripted::botLoseStandingStill, false},
        {"walks straight into the boss without dashing", walkIntoBoss, scripted::botLoseWalkingIntoBoss, true},
        // The skeletons on the way do not stop it: the boss's blows, which only a dash escapes, do.
        {"fights its way to the boss and at it but never dashes", neverDashes, scripted::botLoseNeverDashing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game(c.recording);
        game.frame();
        game.clickStart();
        game.frame();
        ASSERT_EQ(game.currentScreen(), "Gameplay");
        std::optional<PlayerBot> bot;
        if (c.bot)
            bot.emplace(game, *c.bot);
        float lastDistanceToBoss = 0.f;
        while (game.currentScreen() == "Gameplay" && game.frames() < loseWithinFrames) {
            if (bot)
                bot->act();
            game.frame();
            if (game.currentScreen() == "Gameplay")
                lastDistanceToBoss = distanceToBoss(game);
        }
        std::cout << c.name << ": " << game.currentScreen() << " after " << game.simulatedSeconds()
                  << " simulated s" << std::endl;
        EXPECT_EQ(game.currentScreen(), "Loose");
        if (c.fallsAtTheBoss) {
            EXPECT_LT(lastDistanceToBoss, bossReachPixels);
        }
    }
}

} // namespace
