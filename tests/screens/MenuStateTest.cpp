#include "ScreenTest.hpp"
#include "characters/ControlChoice.hpp"

#include <cmath>

namespace screens_test {
namespace {

using MenuTest = ScreenTest;

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

TEST_F(MenuTest, TitleMusicLoopsQuietlyAndStopsWhenTheMenuIsLeft)
{
    enter("Menu");
    auto music = AssetManager::getMusic("Celestial_Wanderer");
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->getVolume(), 3.f);
    EXPECT_TRUE(music->getLoop());
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);

    enter("Gameplay");
    EXPECT_EQ(music->getStatus(), sf::Music::Stopped);
    EXPECT_TRUE(AssetManager::textures().empty());
    EXPECT_TRUE(AssetManager::music().empty());
    EXPECT_TRUE(AssetManager::fonts().empty());
}

TEST_F(MenuTest, GamepadIconSitsTopRightAndTheHintAtTheFootApartFromTheButtons)
{
    enter("Menu");
    EXPECT_EQ(menu->getGamepadIcon().getPosition(), sf::Vector2f(1800.f, 100.f));
    EXPECT_EQ(menu->getGamepadIcon().getTexture(), AssetManager::getTexture("gamePad").get());
    const sf::Text& hint = menu->getHintText();
    EXPECT_EQ(hint.getPosition(), sf::Vector2f(layoutWidth * 0.5f, layoutHeight * 0.5f + 480.f));
    // Nowhere near a button, so it cannot be read as one's label.
    for (const auto& [name, button] : menu->getButtons().getButtons())
        EXPECT_GT(hint.getGlobalBounds().top - (button.getGlobalBounds().top + button.getGlobalBounds().height), 100.f)
            << name;
    EXPECT_EQ(hint.getCharacterSize(), 24u);
    EXPECT_EQ(hint.getFillColor(), sf::Color::White);
    const sf::FloatRect bounds = hint.getLocalBounds();
    EXPECT_EQ(hint.getOrigin(), sf::Vector2f(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f));
}

// The Start button is read as a level: holding it flips the choice once per 0.2 s, and
// unplugging the pad clears it.
TEST_F(MenuTest, StartButtonTogglesGamepadControlOncePerPress)
{
    struct Step {
        bool held;
        bool plugged;
        bool expected;
    };
    constexpr float dt = 0.15f;
    const Step steps[] = {
        {true, true, false},   // pressed 0.15 s after the menu was built: a bounce, ignored
        {true, true, false},   // held: not a new press
        {false, true, false},  // let go
        {true, true, true},    // pressed: on
        {true, true, true},    // held 0.15 s more
        {true, true, true},    // held 0.30 s: still on, one flip per press
        {false, true, true},   // let go
        {true, true, false},   // pressed again: off
        {false, true, false},  // let go
        {true, true, true},    // pressed again: on
        {false, true, true},   // stays on without the button
        {false, false, false}, // unplugged: off
        {true, false, false},  // a pad that is not there cannot switch it on
    };
    joystick->plug(0);
    enter("Menu");
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        if (steps[i].plugged)
            joystick->plug(0);
        else
            joystick->unplug(0);
        if (steps[i].held)
            joystick->press(0, 7);
        else
            joystick->release(0, 7);
        frame(dt);
        EXPECT_EQ(ControlChoice::current().useGamepad, steps[i].expected);
        const char* icon = steps[i].expected ? "gamePad" : "noGamePad";
        EXPECT_EQ(menu->getGamepadIcon().getTexture(), AssetManager::getTexture(icon).get());
        EXPECT_EQ(menu->getGamepadIcon().getTextureRect().width,
                  static_cast<int>(AssetManager::getTexture(icon)->getSize().x));
    }
}

TEST_F(MenuTest, HintBlinksEveryHalfSecondAndNamesTheControlScheme)
{
    struct Step {
        float until;
        bool visible;
    };
    // Shown while the nearest whole second is even: [0, 0.5), [1.5, 2.5), ...
    const Step steps[] = {{0.2f, true}, {0.4f, true}, {0.6f, false}, {1.0f, false}, {1.4f, false},
                          {1.6f, true}, {2.4f, true}, {2.6f, false}, {3.6f, true}};
    constexpr float dt = 0.1f;
    for (bool gamepad : {false, true}) {
        SCOPED_TRACE(gamepad ? "gamepad" : "keyboard");
        joystick->plug(0);
        ControlChoice::current().useGamepad = gamepad;
        enter("Menu");
        EXPECT_TRUE(menu->isHintVisible());
        float time = 0.f;
        for (const Step& step : steps) {
            while (time + dt / 2 < step.until) {
                frame(dt);
                time += dt;
            }
            EXPECT_EQ(menu->isHintVisible(), step.visible) << "at " << step.until << " s";
        }
        const std::string expected = gamepad ? "Gamepad connected!" : "Press Start to enable Gamepad!";
        EXPECT_EQ(menu->hintMessage(), expected);
        EXPECT_EQ(menu->getHintText().getString().toAnsiString(), expected);
        enter("Gameplay");
    }
}

TEST_F(MenuTest, MissingFontWarnsOncePerVisitWithoutCrashing)
{
    fs::remove(sandbox / "Assets" / "Fonts" / "Perfect.ttf");
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        enter("Menu");
        for (int i = 0; i < 30; ++i) {
            frame();
            menu->draw();
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(count(errors, "Font not loaded properly!\n"), 1u);
        EXPECT_LE(count(output, "has not been found"), 1u);
        EXPECT_EQ(menu->getHintText().getFont(), nullptr);
        enter("Gameplay");
    }
}

} // namespace
} // namespace screens_test
