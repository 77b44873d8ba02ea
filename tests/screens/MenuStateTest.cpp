/*
 * Checks the title menu's music, layout and gamepad hint inside the shared ScreenTest harness,
 * using its scripted joystick and captured console output. Each check follows entering or leaving
 * "Menu". Music and cached assets must be released once "Gameplay" is entered. The icon and hint
 * are re-read after frames that follow a plug, an unplug or a press. A missing font must warn once
 * per visit.
 */
#include "ScreenTest.hpp"
#include "core/InputManager.hpp"
#include "support/Events.hpp"

#include <cmath>

namespace screens_test {
namespace {

using MenuTest = ScreenTest;

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    // Counts matches that do not overlap by resuming the search after each one, so count("aaaa",
    // "aa") is 2, not 3.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

TEST_F(MenuTest, TitleMusicLoopsQuietlyAndStopsWhenTheMenuIsLeft)
{
    enter("Menu");
    auto music = AssetManager::getMusic("Celestial_Wanderer");
    ASSERT_TRUE(music);
    // The music is read through the handle taken here, including its stopped status after the
    // caches below are emptied.
    EXPECT_FLOAT_EQ(music->getVolume(), 3.f);
    EXPECT_TRUE(music->getLoop());
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);

    enter("Gameplay");
    EXPECT_EQ(music->getStatus(), sf::Music::Stopped);
    // Leaving the menu empties all three asset caches.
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
    // The hint is placed 480 px below the middle of the layout, and each button's bottom edge must
    // sit more than 100 px above its top.
    EXPECT_EQ(hint.getPosition(), sf::Vector2f(layoutWidth * 0.5f, layoutHeight * 0.5f + 480.f));
    // Nowhere near a button, so it cannot be read as one's label.
    for (const auto& [name, button] : menu->getButtons().getButtons())
        EXPECT_GT(hint.getGlobalBounds().top - (button.getGlobalBounds().top + button.getGlobalBounds().height), 100.f)
            << name;
    EXPECT_EQ(hint.getCharacterSize(), 24u);
    EXPECT_EQ(hint.getFillColor(), sf::Color::White);
    const sf::FloatRect bounds = hint.getLocalBounds();
    // The origin is the centre of the local bounds, so the position checked above is the hint's
    // centre.
    EXPECT_EQ(hint.getOrigin(), sf::Vector2f(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f));
}

// No menu turns the pad on: the icon shows a pad the moment one is plugged in, and the hint
// names the buttons of the device last used, in the words of that pad's maker.
TEST_F(MenuTest, IconAndHintFollowThePadInHand)
{
    struct Step {
        bool plugged;
        PadStyle style;
        const char* touch; // "pad", "key" or nothing
        const char* icon;
        const char* hint;
    };
    // The steps run in order on one menu, each starting from the state the last one left. Plugging
    // a pad alone keeps the keyboard hint; touching the pad or a key chooses which device's hint
    // shows.
    const Step steps[] = {
        {false, PadStyle::Xbox, "", "noGamePad", "A gamepad works as soon as it is plugged in"},
        {true, PadStyle::Xbox, "", "gamePad", "Arrows move, Enter chooses"},
        {true, PadStyle::Xbox, "pad", "gamePad", "A chooses, stick or d-pad moves"},
        {true, PadStyle::PlayStation, "pad", "gamePad", "Cross chooses, stick or d-pad moves"},
        {true, PadStyle::Nintendo, "pad", "gamePad", "B chooses, stick or d-pad moves"},
        {true, PadStyle::Nintendo, "key", "gamePad", "Arrows move, Enter chooses"},
        {false, PadStyle::Xbox, "", "noGamePad", "A gamepad works as soon as it is plugged in"},
    };
    enter("Menu");
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = steps[i];
        if (step.plugged)
            joystick->plug(0);
        else
            joystick->unplug(0);
        joystick->styles[0] = step.style;
        // North is pressed, then released with a second frame, so the checks see the state after
        // the press has ended and not while it is held.
        if (std::string(step.touch) == "pad")
            joystick->press(0, PadButton::North);
        if (std::string(step.touch) == "key")
            InputManager::instance().handleEvent(events::keyPressed(sf::Keyboard::LShift));
        frame();
        joystick->release(0, PadButton::North);
        frame();
        EXPECT_EQ(menu->getGamepadIcon().getTexture(), AssetManager::getTexture(step.icon).get());
        EXPECT_EQ(menu->hintMessage(), step.hint);
        EXPECT_EQ(menu->getHintText().getString().toAnsiString(), step.hint);
    }
}

TEST_F(MenuTest, MissingFontWarnsOncePerVisitWithoutCrashing)
{
    // Without the font, the menu must still be built and drawn for thirty frames, with the error
    // printed once on each of the two visits.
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
        // Leaving for Gameplay ends the visit, so the next enter("Menu") is a fresh visit that
        // must warn again.
        enter("Gameplay");
    }
}

} // namespace
} // namespace screens_test
