#include "ScreenTest.hpp"

#include "core/LayoutView.hpp"
#include "screens/ScreenButtons.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <tuple>

namespace screens_test {
namespace {

enum class Outcome { Stays, Started, Closed, OptionsOpened };

// The cases name the victory screen's buttons, "Start" and "Exit"; the defeat screen's in their
// places are "Retry" (the level again) and "Title" (back to the title, where "Exit" closes).
std::string own(const std::string& screenName, const std::string& button)
{
    if (screenName != "Loose")
        return button;
    return button == "Start" ? "Retry" : button == "Exit" ? "Title" : button;
}

class ButtonsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        GameStateManager::instance().registerState("Options", options);
    }

    // The title's second button opens the options.
    std::shared_ptr<RecordingState> options = std::make_shared<RecordingState>(journal, "Options");

    // What the frame did to the screen under test; `white` names the focused button, the one
    // whose outline is white while the screen stays.
    void expectOutcome(const std::string& name, Outcome outcome, const std::string& generic)
    {
        auto state = screen(name);
        const std::string white = own(name, generic);
        if (outcome == Outcome::Closed && name == "Loose") {
            // The defeat screen's second button goes back to the title instead.
            EXPECT_TRUE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), screen("Menu"));
            EXPECT_TRUE(journal.empty());
            return;
        }
        switch (outcome) {
        case Outcome::Stays:
            EXPECT_TRUE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), state);
            EXPECT_TRUE(journal.empty());
            for (const auto& [button, shape] : buttonsOf(state).getButtons())
                EXPECT_EQ(shape.getOutlineColor(), button == white ? sf::Color::White : sf::Color::Red) << button;
            break;
        case Outcome::Started:
            EXPECT_TRUE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), level);
            EXPECT_EQ(journal, std::vector<std::string>{"Gameplay.init"});
            // Leaving the screen emptied the asset store.
            EXPECT_TRUE(AssetManager::textures().empty());
            EXPECT_TRUE(AssetManager::music().empty());
            break;
        case Outcome::OptionsOpened:
            EXPECT_TRUE(window.isOpen());
            EXPECT_EQ(GameStateManager::instance().getCurrent(), options);
            EXPECT_EQ(journal, std::vector<std::string>{"Options.init"});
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
    const sf::Vector2f centre = centreOf(screen(name), own(name, button));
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
        EXPECT_EQ(buttonsOf(menu).isHovered("Start"), c.inside) << c.dx << "," << c.dy;
    }
}

struct Expect {
    Outcome outcome;
    const char* white;
};

struct GamepadCase {
    const char* what;
    bool plugged;
    float earlierStick; // stick Y in the frame before, in percent of its travel (-100 up .. 100 down)
    float stick;
    bool confirm; // the south button held in the tested frame
    Expect menu;
    Expect end;
};

const GamepadCase gamepadCases[] = {
    {"no joystick", false, 0, 0, true, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"Start selected at first", true, 0, 0, false, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"confirm starts, no menu turns the pad on", true, 0, 0, true, {Outcome::Started, ""}, {Outcome::Started, ""}},
    {"stick down selects the second", true, 0, 100, false, {Outcome::Stays, "Options"}, {Outcome::Stays, "Exit"}},
    {"stick down and confirm chooses the second",
     true,
     0,
     100,
     true,
     {Outcome::OptionsOpened, ""},
     {Outcome::Closed, ""}},
    {"small push keeps Start", true, 0, 19, false, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"a push short of half keeps Start", true, 0, 45, false, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"selection stays after release", true, 100, 0, false, {Outcome::Stays, "Options"}, {Outcome::Stays, "Exit"}},
    {"stick up selects Start again", true, 100, -100, false, {Outcome::Stays, "Start"}, {Outcome::Stays, "Start"}},
    {"confirm on the kept second", true, 100, 0, true, {Outcome::OptionsOpened, ""}, {Outcome::Closed, ""}},
    {"up and confirm starts", true, 100, -100, true, {Outcome::Started, ""}, {Outcome::Started, ""}},
};

class GamepadOnButtons : public ButtonsTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, GamepadCase>> {};

TEST_P(GamepadOnButtons, StickSelectsAndSouthConfirms)
{
    const auto [name, c] = GetParam();
    SCOPED_TRACE(c.what);
    if (c.plugged)
        joystick->plug(0);
    enter(name);

    joystick->setAxis(0, PadAxis::LeftY, c.earlierStick / 100.f);
    frame();
    joystick->setAxis(0, PadAxis::LeftY, c.stick / 100.f);
    if (c.confirm)
        joystick->press(0, PadButton::South);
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
        joystick->setAxis(0, PadAxis::LeftY, c.stick / 100.f);
        joystick->press(0, PadButton::South);
        enter(name);
        journal.clear();
        for (int i = 0; i < 30; ++i)
            frame();
        // On the title the second button is Options.
        const bool title = name == "Menu";
        const char* second = title ? "Options" : "Exit";
        expectOutcome(name, Outcome::Stays, c.stick > 0.f ? second : "Start");

        joystick->release(0, PadButton::South);
        frame();
        expectOutcome(name, Outcome::Stays, c.stick > 0.f ? second : "Start");
        joystick->press(0, PadButton::South);
        frame();
        expectOutcome(name, title && c.afterPress == Outcome::Closed ? Outcome::OptionsOpened : c.afterPress, "");
        joystick->release(0, PadButton::South);
        joystick->setAxis(0, PadAxis::LeftY, -1.f);
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, HeldIntoTheScreen, ::testing::Values("Menu", "Win", "Loose"));

// One focus for every device: the mouse takes it by moving onto a button, and a mouse resting
// there leaves the keys and the stick to move it on.
TEST_F(ButtonsTest, TheMouseMovingOntoAButtonTakesTheFocusAndARestingOneLeavesIt)
{
    joystick->plug(0);
    joystick->setAxis(0, PadAxis::LeftY, 1.f);
    enter("Win");
    frame();
    EXPECT_TRUE(buttonsOf(win).isExitSelected());
    hover(centreOf(win, "Start"));
    frame();
    expectOutcome("Win", Outcome::Stays, "Start");
    joystick->setAxis(0, PadAxis::LeftY, 0.f);
    frame();
    joystick->setAxis(0, PadAxis::LeftY, 1.f);
    frame();
    expectOutcome("Win", Outcome::Stays, "Exit");
}

// The keys a player tries first: arrows or the bound movement keys (and Tab) move, Enter or Space
// choose. The title's column is Start, Options, Difficulty, Exit.
TEST_F(ButtonsTest, KeysMoveTheFocusAndEnterOrSpaceChoose)
{
    struct Case {
        const char* screen;
        std::vector<sf::Keyboard::Key> keys;
        Outcome outcome;
        const char* focused;
    };
    const Case cases[] = {
        {"Menu", {}, Outcome::Stays, "Start"},
        {"Menu", {sf::Keyboard::Enter}, Outcome::Started, ""},
        {"Menu", {sf::Keyboard::Space}, Outcome::Started, ""},
        {"Menu", {sf::Keyboard::Down}, Outcome::Stays, "Options"},
        {"Menu", {sf::Keyboard::S, sf::Keyboard::Tab}, Outcome::Stays, "Difficulty"},
        {"Menu",
         {sf::Keyboard::Down, sf::Keyboard::Down, sf::Keyboard::Down, sf::Keyboard::Down},
         Outcome::Stays,
         "Exit"},
        {"Menu", {sf::Keyboard::Down, sf::Keyboard::Up, sf::Keyboard::W}, Outcome::Stays, "Start"},
        {"Menu",
         {sf::Keyboard::Down, sf::Keyboard::Down, sf::Keyboard::Down, sf::Keyboard::Enter},
         Outcome::Closed,
         ""},
        {"Win", {sf::Keyboard::Down}, Outcome::Stays, "Exit"},
        {"Win", {sf::Keyboard::Down, sf::Keyboard::Up, sf::Keyboard::Enter}, Outcome::Started, ""},
        {"Loose", {sf::Keyboard::Down, sf::Keyboard::Space}, Outcome::Closed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " after " + std::to_string(c.keys.size()) + " keys");
        window.create(sf::VideoMode(windowWidth, windowHeight), "screens", sf::Style::None);
        enter("Gameplay");
        enter(c.screen);
        journal.clear();
        // The focus outlives a visit; each case starts from the top.
        const_cast<ScreenButtons&>(buttonsOf(screen(c.screen))).setFocus(own(c.screen, "Start"));
        for (const sf::Keyboard::Key key : c.keys) {
            if (GameStateManager::instance().getCurrent() != screen(c.screen) || !window.isOpen())
                break;
            InputManager::instance().handleEvent(events::keyPressed(key));
            InputManager::instance().handleEvent(events::keyReleased(key));
            frame();
        }
        if (c.keys.empty())
            frame();
        expectOutcome(c.screen, c.outcome, c.focused);
    }
}

// The d-pad moves like the stick: a push is one step, held or not.
TEST_F(ButtonsTest, DpadAndStickStepOncePerPush)
{
    joystick->plug(0);
    enter("Menu");
    joystick->press(0, PadButton::DPadDown);
    for (int i = 0; i < 10; ++i)
        frame();
    expectOutcome("Menu", Outcome::Stays, "Options");
    joystick->release(0, PadButton::DPadDown);
    frame();
    joystick->setAxis(0, PadAxis::LeftY, 1.f);
    frame();
    expectOutcome("Menu", Outcome::Stays, "Difficulty");
    joystick->setAxis(0, PadAxis::LeftY, 0.f);
    frame();
    joystick->press(0, PadButton::DPadUp);
    frame();
    expectOutcome("Menu", Outcome::Stays, "Options");
}

} // namespace
} // namespace screens_test

namespace screens_test {
namespace {

// How many separate runs of red pixels a line of the picture crosses.
int redRuns(const sf::Image& picture, sf::Vector2i from, sf::Vector2i step, int length)
{
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < length; ++i, from += step) {
        const sf::Color c = picture.getPixel(static_cast<unsigned int>(from.x), static_cast<unsigned int>(from.y));
        const bool red = c.r > 150 && c.g < 80 && c.b < 80;
        runs += red && !inRun ? 1 : 0;
        inRun = red;
    }
    return runs;
}

// A column of buttons as the pause menu stands it, drawn on windows of every usual size down to the
// smallest: every edge of every unfocused (red) button shows, none falls between the pixels.
TEST(ButtonOutlines, EveryEdgeShowsOnEveryWindowSize)
{
    ScreenButtons column;
    column.place({{"Resume", {960.f, 500.f}}, {"Options", {960.f, 580.f}}, {"Title", {960.f, 660.f}}});
    column.setFocus("Resume");
    column.update({-1, -1}, false);
    for (const sf::Vector2u size : {sf::Vector2u{1920, 1080}, sf::Vector2u{1600, 900}, sf::Vector2u{1280, 720},
                                    sf::Vector2u{960, 540}, sf::Vector2u{640, 360}}) {
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(size.x, size.y));
        canvas.setView(LayoutView::screenView(size));
        canvas.clear(sf::Color::Black);
        column.draw(canvas);
        canvas.display();
        const sf::Image picture = canvas.getTexture().copyToImage();
        for (const std::string name : {"Options", "Title"}) {
            SCOPED_TRACE(name + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            const sf::FloatRect box = column.getButtons().at(name).getGlobalBounds();
            const sf::Vector2i corner = canvas.mapCoordsToPixel({box.left, box.top});
            const sf::Vector2i far = canvas.mapCoordsToPixel({box.left + box.width, box.top + box.height});
            const sf::Vector2i middle((corner.x + far.x) / 2, (corner.y + far.y) / 2);
            // Down through the middle from above the top edge to below the bottom one, and across.
            EXPECT_EQ(redRuns(picture, {middle.x, corner.y - 2}, {0, 1}, far.y - corner.y + 4), 2);
            EXPECT_EQ(redRuns(picture, {corner.x - 2, middle.y}, {1, 0}, far.x - corner.x + 4), 2);
        }
    }
}

} // namespace
} // namespace screens_test
