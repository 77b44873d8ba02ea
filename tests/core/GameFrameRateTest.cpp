#include "core/AssetManager.hpp"
#include "core/Locator.hpp"
#include "app/RegisterScreens.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Settings.hpp"
#include "core/TickClock.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>

namespace {

// The display's refresh rate under Xvfb is unknown to SFML, so the game holds 60 frames a second.
constexpr float refreshHz = 60.f;
// A loaded machine only runs slower; a few frames over the rate are timer granularity.
constexpr float toleranceHz = 5.f;

TEST(GameFrameRate, TheFullScreenWindowIsHeldToTheDisplaysRate)
{
    {
        Game game(800, 600, "QUILLMERE");
        registerScreens(game, LaunchOptions());
        game.init();
        // Xvfb's driver cannot sync to the display: the frame rate is capped instead.
        EXPECT_EQ(game.getFrameRateCap(), static_cast<unsigned int>(refreshHz));
        sf::Clock clock;
        int frames = 0;
        while (clock.getElapsedTime().asSeconds() < 2.2f) {
            game.frame(1.f / refreshHz);
            ++frames;
        }
        const float rate = static_cast<float>(frames) / clock.getElapsedTime().asSeconds();
        EXPECT_LE(rate, refreshHz + toleranceHz);
        EXPECT_GT(game.getLastFps(), 0);
        EXPECT_LE(static_cast<float>(game.getLastFps()), refreshHz + toleranceHz);
        game.getWindow().close();
    }
    Locator::reset();
}

// A slower game runs fewer ticks in the same wall time, each as long as ever.
TEST(GameFrameRate, AtASlowerGameSpeedASecondHoldsFewerTicks)
{
    struct Case {
        int speed;
        std::uint64_t ticksInTwoSeconds;
    };
    for (const Case c : {Case{100, 120}, Case{75, 90}, Case{50, 60}}) {
        SCOPED_TRACE(c.speed);
        {
            Settings::current().fullscreen = false;
            Settings::current().gameSpeed = c.speed;
            Game game(800, 600, "QUILLMERE");
            registerScreens(game, LaunchOptions());
            game.init();
            const std::uint64_t before = TickClock::shared().tick;
            for (int frame = 0; frame < 120; ++frame)
                game.frame(1.f / refreshHz);
            const auto ran = static_cast<double>(TickClock::shared().tick - before);
            EXPECT_NEAR(ran, static_cast<double>(c.ticksInTwoSeconds), 1.0);
            game.getWindow().close();
        }
        Locator::reset();
    }
}

} // namespace
