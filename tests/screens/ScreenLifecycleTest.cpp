/*
 * Checks what the Menu, Win and Loose screens do when they are entered and left: where they put
 * the view, buttons and background, which music they start and stop, what they rebuild on a second
 * visit, and how they run with pictures or the whole Assets folder missing. Each test loops over
 * the screens under SCOPED_TRACE, enters one through the fixture's enter(), inspects it with the
 * fixture's helpers, then enters "Gameplay" so the screen's exit runs before the next case. Every
 * exit is expected to empty the AssetManager store, so each case starts from nothing.
 */
#include "ScreenTest.hpp"

#include <SFML/Graphics/View.hpp>

#include <sstream>

namespace screens_test {
namespace {

using LifecycleTest = ScreenTest;

// Menu and end screens expose getBackground through different types, so the Menu cast is tried
// first and every other state is taken as an EndScreenState; the Win and Loose screens go through
// that second branch.
const sf::Sprite& backgroundOf(const std::shared_ptr<GameState>& state)
{
    if (auto menuScreen = std::dynamic_pointer_cast<MenuState>(state))
        return menuScreen->getBackground();
    return std::dynamic_pointer_cast<EndScreenState>(state)->getBackground();
}

// The two offsets are how far below the layout's centre, in layout pixels, the first and last
// buttons sit: for the Menu, Start is at (960, 590) and Exit at (960, 830).
struct LayoutCase {
    const char* screen;
    int startBelowCentre;
    int exitBelowCentre;
    const char* backgroundFile;
    // The buttons in the places of "Start" and "Exit": the defeat screen's are "Retry" and "Title".
    const char* first = "Start";
    const char* last = "Exit";
};

// The Win and Loose rows share the offsets 150 and 250, so their first button is at (960, 690) and
// their last at (960, 790).
const LayoutCase layouts[] = {
    {"Menu", 50, 290, "TitleScreenBackgroundTitle.png"},
    {"Win", 150, 250, "winScreen.png"},
    {"Loose", 150, 250, "overScreen.png", "Retry", "Title"},
};

// Every window shows the same 1920 x 1080 layout; this 1280 x 720 one scales it to two thirds.
TEST_F(LifecycleTest, LayoutIsTheFixedScreenScaledIntoTheWindowAndResetsTheView)
{
    // Integer halves of 1920 and 1080 are exact, so the centre is (960, 540).
    const sf::Vector2f centre(layoutWidth / 2, layoutHeight / 2);
    for (const LayoutCase& c : layouts) {
        SCOPED_TRACE(c.screen);
        // The level leaves its camera on the window.
        window.setView(sf::View(sf::Vector2f(5000.f, 5000.f), sf::Vector2f(300.f, 200.f)));
        enter(c.screen);
        auto state = screen(c.screen);
        // A view of exactly the layout's size, centred on it and covering the whole viewport, is
        // what stretches 1920 x 1080 into the 1280 x 720 window.
        EXPECT_EQ(window.getView().getCenter(), centre);
        EXPECT_EQ(window.getView().getSize(), sf::Vector2f(layoutWidth, layoutHeight));
        EXPECT_EQ(window.getView().getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));

        const auto& buttons = buttonsOf(state).getButtons();
        // The Menu has four buttons and each end screen two; ASSERT ends the case here so the at()
        // calls below never meet a missing name.
        ASSERT_EQ(buttons.size(), std::string(c.screen) == "Menu" ? 4u : 2u);
        EXPECT_EQ(buttons.at(c.first).getPosition(), centre + sf::Vector2f(0.f, c.startBelowCentre));
        EXPECT_EQ(buttons.at(c.last).getPosition(), centre + sf::Vector2f(0.f, c.exitBelowCentre));
        for (const auto& entry : buttons) {
            // Every button is 750 x 50 with its origin at its middle, so its position is its
            // centre, which is what centreOf relies on when clicking.
            EXPECT_EQ(entry.second.getSize(), sf::Vector2f(750.f, 50.f));
            EXPECT_EQ(entry.second.getOrigin(), sf::Vector2f(375.f, 25.f));
        }

        sf::Image picture;
        // The expected size comes from the file the fixture wrote: winScreen.png is 600 x 340, so
        // the Win background's origin must be (300, 170).
        ASSERT_TRUE(picture.loadFromFile((sandbox / "Assets" / "Textures" / c.backgroundFile).string()));
        const sf::Sprite& background = backgroundOf(state);
        ASSERT_NE(background.getTexture(), nullptr);
        EXPECT_EQ(background.getTexture()->getSize(), picture.getSize());
        EXPECT_EQ(background.getPosition(), centre);
        EXPECT_EQ(background.getOrigin(), sf::Vector2f(picture.getSize().x / 2.f, picture.getSize().y / 2.f));
        // Leaving runs the screen's exit, so the next case starts with an emptied store.
        enter("Gameplay");
    }
}

struct Stream {
    const char* name;
    float volume;
    bool loops;
};

struct AudioCase {
    const char* screen;
    std::vector<Stream> streams;
};

TEST_F(LifecycleTest, EachScreenPlaysItsStreamsAndSilencesThemOnTheWayOut)
{
    const AudioCase cases[] = {
        {"Menu", {{"Celestial_Wanderer", 3.f, true}}},
        {"Win", {{"Win", 30.f, false}}},
        {"Loose", {{"Celestial_Wanderer", 5.f, false}, {"Laugh", 30.f, false}}},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.screen);
        enter(c.screen);
        // The Loose screen loads two streams, the others one each, and nothing else may be in the
        // music store.
        EXPECT_EQ(AssetManager::music().size(), c.streams.size());
        // The streams are held here so their status can still be read after the exit empties the
        // store.
        std::vector<std::shared_ptr<sf::Music>> held;
        for (const Stream& s : c.streams) {
            auto stream = AssetManager::getMusic(s.name);
            ASSERT_TRUE(stream) << s.name;
            EXPECT_FLOAT_EQ(stream->getVolume(), s.volume) << s.name;
            EXPECT_EQ(stream->getLoop(), s.loops) << s.name;
            EXPECT_EQ(stream->getStatus(), sf::Music::Playing) << s.name;
            held.push_back(stream);
        }
        enter("Gameplay");
        for (const auto& stream : held)
            EXPECT_EQ(stream->getStatus(), sf::Music::Stopped);
        // Exit must leave all three stores empty, not just stop the music.
        EXPECT_TRUE(AssetManager::textures().empty());
        EXPECT_TRUE(AssetManager::music().empty());
        EXPECT_TRUE(AssetManager::fonts().empty());
    }
}

TEST_F(LifecycleTest, EnteringAgainRebuildsFromAFreshStoreAndKeepsTheGamepadSelection)
{
    // A pad in slot 0 is plugged before any screen opens, so every screen sees it from its first
    // tick.
    joystick->plug(0);
    for (const char* name : {"Menu", "Win", "Loose"}) {
        SCOPED_TRACE(name);
        // The registered object is fetched once and reused, so the checks below see the same
        // screen across its exit and second entry.
        auto state = screen(name);
        enter(name);
        // One frame with the stick fully down moves the focus one button; the stick is centred
        // again before leaving so the push is not repeated.
        joystick->setAxis(0, PadAxis::LeftY, 1.f);
        frame();
        joystick->setAxis(0, PadAxis::LeftY, 0.f);
        enter("Gameplay");
        // Nothing of the exited screen points into the emptied store.
        EXPECT_EQ(backgroundOf(state).getTexture(), nullptr);

        enter(name);
        ASSERT_TRUE(AssetManager::getTexture("BackgroundImage"));
        // The rebuilt background must point at the texture the second entry loaded under
        // "BackgroundImage", not at the one freed on exit.
        EXPECT_EQ(backgroundOf(state).getTexture(), AssetManager::getTexture("BackgroundImage").get());
        EXPECT_EQ(buttonsOf(state).getButtons().size(), std::string(name) == "Menu" ? 4u : 2u);
        // One push down moved the focus to the second button, and it is still there.
        const std::string second = std::string(name) == "Menu"    ? "Options"
                                   : std::string(name) == "Loose" ? "Title"
                                                                  : "Exit";
        EXPECT_EQ(buttonsOf(state).focused(), second);
        frame();
        EXPECT_EQ(outlineOf(state, second), sf::Color::White);
        enter("Gameplay");
    }
    // Each of the three screens leaves to "Gameplay" twice, which makes six visits.
    EXPECT_EQ(levelVisits(), 6);
}

struct MissingCase {
    const char* screen;
    std::vector<const char*> removed;
    const char* line; // the one "not found" line expected, or "" for none
};

TEST_F(LifecycleTest, MissingPicturesAreNamedOnceAndTheScreenStillRuns)
{
    const MissingCase cases[] = {
        {"Menu", {"TitleScreenBackgroundTitle.png", "GamePad.png"}, "Background-Image not found "},
        {"Menu", {"GamePad.png", "noGamePad.png"}, ""},
        {"Menu", {"GamePad.png"}, ""},
        {"Win", {"winScreen.png"}, "Background-Image not found "},
        {"Loose", {"overScreen.png"}, "Background-Image not found "},
    };
    const fs::path textures = sandbox / "Assets" / "Textures";
    const fs::path stash = sandbox / "stash";
    fs::create_directories(stash);
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " without " + c.removed.front());
        // The pictures are moved aside, not deleted, and moved back at the end of the case so
        // later cases find the full set.
        for (const char* file : c.removed)
            fs::rename(textures / file, stash / file);

        ::testing::internal::CaptureStdout();
        enter(c.screen);
        joystick->plug(0);
        joystick->press(0, PadButton::Start);
        // Start is held for 20 frames of 0.05 s, one second of running screen, so a report printed
        // every frame would show up as repeated lines.
        for (int i = 0; i < 20; ++i)
            frame(0.05f);
        joystick->release(0, PadButton::Start);
        joystick->unplug(0);
        enter("Gameplay");
        const std::string printed = ::testing::internal::GetCapturedStdout();

        std::istringstream lines(printed);
        std::vector<std::string> notFound;
        // Only lines containing "-Image not found" are kept, so a picture named twice, or one
        // named that is not missing, fails the comparison.
        for (std::string line; std::getline(lines, line);)
            if (line.find("-Image not found") != std::string::npos)
                notFound.push_back(line);
        const std::vector<std::string> expected =
            *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
        EXPECT_EQ(notFound, expected);
        // This message has to appear in every case, including the Menu cases that print no "not
        // found" line.
        EXPECT_NE(printed.find("The file has not been found..."), std::string::npos);

        for (const char* file : c.removed)
            fs::rename(stash / file, textures / file);
    }
}

TEST_F(LifecycleTest, ScreensRunWithAnEmptyAssetsFolder)
{
    // With no Assets folder every load fails; both streams are captured only to keep the output
    // quiet, and their text is dropped.
    fs::remove_all(sandbox / "Assets");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (const char* name : {"Menu", "Win", "Loose"}) {
        enter(name);
        hover(centreOf(screen(name), std::string(name) == "Loose" ? "Retry" : "Start"));
        frame();
        EXPECT_EQ(backgroundOf(screen(name)).getTexture(), nullptr);
        enter("Gameplay");
    }
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    // Each screen was left once, and reaching that point three times is what shows all three ran.
    EXPECT_EQ(levelVisits(), 3);
}

} // namespace
} // namespace screens_test
