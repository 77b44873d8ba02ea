#include "core/AssetManager.hpp"
#include "core/Locator.hpp"
#include "app/RegisterScreens.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"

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

} // namespace
