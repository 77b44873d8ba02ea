#include "ScreenTest.hpp"

#include <tuple>

namespace screens_test {
namespace {

enum class Outcome { Stays, Started, Closed };

class ButtonsTest : public ScreenTest {
protected:
    // What the frame did to the screen under test; `white` names the button whose outline
    // is white while the screen stays ("" when both are red).
    void expectOutcome(const std::string& name, Outcome outcome, const std::string& white)
    {
        auto state = screen(name);
        switch (outcome) {
        case Outcome::Stays:
            EXPECT_TRUE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), state);
            EXPECT_TRUE(journal.empty());
            for (const char* button : {"Start", "Exit"})
                EXPECT_EQ(outlineOf(state, button), button == white ? sf::Color::White : sf::Color::Red)
                    << button;
            break;
        case Outcome::Started:
            EXPECT_TRUE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), level);
            EXPECT_EQ(journal, std::vector<std::string>{"Gameplay.init"});
            // Leaving the screen emptied the asset store.
            EXPECT_TRUE(AssetManager::textures().empty());
            EXPECT_TRUE(AssetManager::music().empty());
            break;
        case Outcome::Closed:
            EXPECT_FALSE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), state);
            EXPECT_TRUE(journal.empty());
            break;
        }
    }
};

enum class Mouse { Hover, PressOnly, Click };

class MouseOnButtons : public ButtonsTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, const char*, Mouse>> {};

TEST_P(MouseOnButtons, HoverOutlinesWhiteAndLeftReleaseChooses)
{
    const auto [name, button, mouse] = GetParam();
    enter(name);
    const sf::Vector2f centre = centreOf(screen(name), button);
    if (mouse == Mouse::Hover)
        hover(centre);
    else if (mouse == Mouse::PressOnly)
        press(centre);
    else
        click(centre);
    frame();

    const bool start = std::string(button) == "Start";
    const Outcome expected = mouse != Mouse::Click ? Outcome::Stays : start ? Outcome::Started : Outcome::Closed;
    expectOutcome(name, expected, button);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, MouseOnButtons,
                         ::testing::Combine(::testing::Values("Menu", "Win", "Loose"),
                                            ::testing::Values("Start", "Exit"),
                                            ::testing::Values(Mouse::Hover, Mouse::PressOnly, Mouse::Click)));

TEST_F(ButtonsTest, HoverAreaIsTheButtonWithItsOutlineRightAndBottomEdgesExcluded)
{
    struct Case {
        int dx, dy;
        bool inside;
    };
    // 750 x 50 plus a one-pixel outline on every side, centred on the button's position.
    const Case cases[] = {{-376, 0, true}, {-377, 0, false}, {375, 0, true}, {376, 0, false},
                          {0, -26, true},  {0, -27, false},  {0, 25, true},  {0, 26, false}};
    enter("Menu");
    const sf::Vector2f centre = centreOf(menu, "Start");
    for (const Case& c : cases) {
        hover({centre.x + c.dx, centre.y + c.dy});
        frame();
        EXPECT_EQ(outlineOf(menu, "Start"), c.inside ? sf::Color::White : sf::Color::Red) << c.dx << "," << c.dy;
    }
}

struct Expect {
    Outcome outcome;
    const char* white;
};

struct GamepadCase {
    const char* what;
    bool plugged;
    bool menuSetting;   // the menu's gamepad choice; the end screens do not consult it
    float earlierStick; // stick Y in the frame before, in axis units (-100 up .. 100 down)
    float stick;
    bool confirm;       // button 0 held in the tested frame
    Expect menu;
    Expect end;
};

const GamepadCase gamepadCases[] = {
    {"no joystick", false, false, 0, 0, true, {Outcome::Stays, ""}, {Outcome::Stays, ""}},
    {"menu setting off", true, false, 0, 0, true, {Outcome::Stays, ""}, {Outcome::Started, ""}},
    {"Start selected at first", true, true, 0, 0, false, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"confirm starts", true, true, 0, 0, true, {Outcome::Started, ""}, {Outcome::Started, ""}},
    {"stick down selects Exit", true, true, 0, 100, false, {Outcome::Stays, "Exit"}, {Outcome::Stays, "Exit"}},
    {"stick down and confirm closes", true, true, 0, 100, true, {Outcome::Closed, ""}, {Outcome::Closed, ""}},
    {"small push keeps Start", true, true, 0, 19, false, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"selection stays after release", true, true, 100, 0, false, {Outcome::Stays, "Exit"},
     {Outcome::Stays, "Exit"}},
    {"stick up selects Start again", true, true, 100, -100, false, {Outcome::Stays, "Start"},
     {Outcome::Stays, "Start"}},
    {"confirm on kept Exit closes", true, true, 100, 0, true, {Outcome::Closed, ""}, {Outcome::Closed, ""}},
    {"up and confirm starts", true, true, 100, -100, true, {Outcome::Started, ""}, {Outcome::Started, ""}},
};

class GamepadOnButtons : public ButtonsTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, GamepadCase>> {};

TEST_P(GamepadOnButtons, StickSelectsAndButtonZeroConfirms)
{
    const auto [name, c] = GetParam();
    SCOPED_TRACE(c.what);
    if (c.plugged)
        joystick->plug(0);
    GameStateManager::instance().useGamepad = c.menuSetting;
    enter(name);

    joystick->setAxis(0, sf::Joystick::Y, c.earlierStick);
    frame();
    joystick->setAxis(0, sf::Joystick::Y, c.stick);
    if (c.confirm)
        joystick->press(0, 0);
    frame();

    const Expect& expected = std::string(name) == "Menu" ? c.menu : c.end;
    expectOutcome(name, expected.outcome, expected.white);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, GamepadOnButtons,
                         ::testing::Combine(::testing::Values("Menu", "Win", "Loose"),
                                            ::testing::ValuesIn(gamepadCases)));

// The dash button still held as the level ends (and the stick still pushed down) must not
// restart the level or close the game on the screen that follows: only a new press counts.
class HeldIntoTheScreen : public ButtonsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeldIntoTheScreen, AButtonHeldOnEntryChoosesNothingUntilPressedAgain)
{
    const std::string name = GetParam();
    struct Case {
        const char* what;
        float stick;
        Outcome afterPress;
    };
    const Case cases[] = {{"stick centred", 0.f, Outcome::Started}, {"stick pushed down", 100.f, Outcome::Closed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.create(sf::VideoMode(windowWidth, windowHeight), "screens", sf::Style::None);
        journal.clear();
        joystick->plug(0);
        GameStateManager::instance().useGamepad = true;
        joystick->setAxis(0, sf::Joystick::Y, c.stick);
        joystick->press(0, 0);
        enter(name);
        journal.clear();
        for (int i = 0; i < 30; ++i)
            frame();
        expectOutcome(name, Outcome::Stays, c.stick > 0.f ? "Exit" : "Start");

        joystick->release(0, 0);
        frame();
        expectOutcome(name, Outcome::Stays, c.stick > 0.f ? "Exit" : "Start");
        joystick->press(0, 0);
        frame();
        expectOutcome(name, c.afterPress, "");
        joystick->release(0, 0);
        joystick->setAxis(0, sf::Joystick::Y, -100.f);
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, HeldIntoTheScreen, ::testing::Values("Menu", "Win", "Loose"));

TEST_F(ButtonsTest, MouseOverAButtonOverridesTheGamepadForThatButton)
{
    joystick->plug(0);
    joystick->setAxis(0, sf::Joystick::Y, 100);
    enter("Win");
    hover(centreOf(win, "Start"));
    frame();
    EXPECT_EQ(outlineOf(win, "Start"), sf::Color::White);
    EXPECT_EQ(outlineOf(win, "Exit"), sf::Color::White);
    EXPECT_TRUE(buttonsOf(win).isExitSelected());
}

} // namespace
} // namespace screens_test
