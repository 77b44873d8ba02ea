#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"
#include "support/ScriptedRecordings.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace {

constexpr long long framesPerMinute = 60 * 60;
constexpr long long loseWithinFrames = 5 * framesPerMinute;

TEST(BotLose, PlayerWhoDoesNotDefendThemselvesReachesTheDefeatScreen)
{
    struct Case {
        const char* name;
        std::optional<PlayerBot::Options> bot; // none: no key is ever pressed
        const char* recording;
    };
    PlayerBot::Options walkIntoBoss;
    walkIntoBoss.dash = false;
    walkIntoBoss.fight = false;
    walkIntoBoss.pushIntoBoss = true;
    const Case cases[] = {
        {"stands still at the start", std::nullopt, scripted::botLoseStandingStill},
        {"walks straight into the boss without dashing", walkIntoBoss, scripted::botLoseWalkingIntoBoss},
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
        while (game.currentScreen() == "Gameplay" && game.frames() < loseWithinFrames) {
            if (bot)
                bot->act();
            game.frame();
        }
        std::cout << c.name << ": " << game.currentScreen() << " after " << game.simulatedSeconds()
                  << " simulated s" << std::endl;
        EXPECT_EQ(game.currentScreen(), "Loose");
    }
}

} // namespace
