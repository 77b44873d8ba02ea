#include "ScreenTest.hpp"

#include "core/Game.hpp"

namespace screens_test {
namespace {

using ScreenLoopTest = ScreenTest;

// Menu -> level -> victory -> level -> defeat -> level (Retry) -> victory -> Exit, through the
// game's own update, with a stand-in level that ends the way the script says.
TEST_F(ScreenLoopTest, StartAndRetryAlwaysLeadToAFreshLevelAndExitEndsTheLoop)
{
    Game game(800, 600, "QUILLMERE");
    sf::RenderWindow& gameWindow = game.getWindow();
    auto& states = GameStateManager::instance();
    states.setCurrent(gameWindow, "Menu");

    struct Step {
        const char* levelEndsIn; // "" while the current screen is not the level
        const char* clicked;     // the button clicked on the screen that is current
        const char* screenAfter;
    };
    const Step steps[] = {
        {"", "Start", "Gameplay"}, {"Win", "", "Win"}, {"", "Start", "Gameplay"}, {"Loose", "", "Loose"},
        {"", "Retry", "Gameplay"}, {"Win", "", "Win"}, {"", "Exit", "Win"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.levelEndsIn) + step.clicked + " -> " + step.screenAfter);
        level->next = step.levelEndsIn;
        if (*step.clicked)
            click(centreOf(states.getCurrent(), step.clicked));
        game.update(frameSeconds);
        if (gameWindow.isOpen())
            states.getCurrent()->draw();
        EXPECT_EQ(states.getCurrent(), screen(step.screenAfter));
    }
    EXPECT_FALSE(gameWindow.isOpen());
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay.init", "Gameplay.exit", "Gameplay.init", "Gameplay.exit",
                                                 "Gameplay.init", "Gameplay.exit"}));
    EXPECT_EQ(game.getFinishedStates(), 0);
}

} // namespace
} // namespace screens_test
