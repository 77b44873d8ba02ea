/*
 * A shared fixture for the screen tests. SetUp writes generated pictures and sounds into a
 * per-test temporary folder, makes it the working directory, resets Locator, installs a
 * ScriptedJoystick as the Joystick backend, opens a borderless 1280 x 720 window and registers the
 * Menu, Win, Loose and "Gameplay" screens with the GameStateManager singleton. enter and frame
 * drive that manager in the game loop's order, hover, press and click feed mouse events to
 * InputManager, and buttonsOf and its neighbours read a screen's buttons. RecordingState takes the
 * "Gameplay" name, writing each init and exit into the fixture's journal. TearDown undoes the
 * working directory and deletes the folder.
 */
#pragma once

#include "core/AssetManager.hpp"
#include "core/Locator.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/WinState.hpp"
#include "support/Events.hpp"
#include "support/ScriptedJoystick.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace screens_test {

namespace fs = std::filesystem;

// Stands in for a screen the title and end screens switch to, counting its visits.
class RecordingState : public GameState {
public:
    // The state keeps a reference to the log, so the log must outlive it; the fixture declares
    // journal before level so it is constructed first.
    explicit RecordingState(std::vector<std::string>& log, std::string stateName = "Gameplay")
        : journal(log), name(std::move(stateName))
    {
    }
    void init(sf::RenderWindow& target) override
    {
        // The window is kept because update switches screens through it.
        window = &target;
        journal.push_back(name + ".init");
    }
    void exit() override { journal.push_back(name + ".exit"); }
    void update(float) override
    {
        if (!next.empty()) {
            // The target is copied and next cleared before switching, so the request fires once
            // and a later update does not switch again.
            const std::string to = next;
            next.clear();
            GameStateManager::instance().setCurrent(*window, to);
        }
    }
    void draw() override {}

    std::vector<std::string>& journal;
    std::string name;
    // Where the next update goes, if anywhere.
    std::string next;
    sf::RenderWindow* window = nullptr;
};

// Runs each test in a scratch working directory whose Assets folder holds plain stand-ins
// for the screens' pictures and sounds (the real art may be missing or change), with the
// process-wide services reset and a scripted gamepad installed.
class ScreenTest : public ::testing::Test {
protected:
    static constexpr unsigned int windowWidth = 1280;
    static constexpr unsigned int windowHeight = 720;
    // What the screens lay themselves out on, whatever the window's size.
    static constexpr unsigned int layoutWidth = 1920;
    static constexpr unsigned int layoutHeight = 1080;
    // One sixtieth of a second, the time step frame() passes by default.
    static constexpr float frameSeconds = 1.f / 60.f;

    void SetUp() override
    {
        home = fs::current_path();
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised test names contain '/', which would split the folder name; "Case/0"
        // becomes "quillmere_screens_Case_0".
        for (char& c : testName)
            if (c == '/')
                c = '_';
        sandbox = fs::temp_directory_path() / ("quillmere_screens_" + testName);
        // Anything left from an earlier run of the same test is removed before the assets are
        // written.
        fs::remove_all(sandbox);
        writeAssets();
        // The working directory changes only after writing, so relative asset paths resolve into
        // the sandbox.
        fs::current_path(sandbox);

        Locator::reset();
        joystick = std::make_shared<ScriptedJoystick>();
        Joystick::setBackend(joystick);

        window.create(sf::VideoMode(windowWidth, windowHeight), "screens", sf::Style::None);
        auto& states = GameStateManager::instance();
        // The fixture's own pointers are registered, so tests can inspect the exact objects the
        // manager switches between.
        states.registerState("Menu", menu);
        states.registerState("Win", win);
        states.registerState("Loose", loose);
        states.registerState("Gameplay", level);
    }

    void TearDown() override
    {
        Locator::reset();
        window.close();
        // The old working directory is restored first so the sandbox is no longer current when it
        // is removed.
        fs::current_path(home);
        fs::remove_all(sandbox);
    }

    std::shared_ptr<GameState> screen(const std::string& name) { return GameStateManager::instance().find(name); }

    // The pads are read in the tick that switches screens, as in the game: a button held into the
    // screen has been seen before it opens.
    void enter(const std::string& name)
    {
        Joystick::update();
        GameStateManager::instance().setCurrent(window, name);
    }

    // One pass of the game's loop after event polling: the pads, update, clear the frame's input, draw.
    void frame(float dt = frameSeconds)
    {
        auto& states = GameStateManager::instance();
        // The pads are read first, then the screen updates, then applyRequest makes any switch
        // asked for during update take effect before input is cleared.
        Joystick::update();
        states.getCurrent()->update(dt);
        states.applyRequest(window);
        // Clearing the frame's input after update means a click or key press is seen in exactly
        // one frame.
        InputManager::instance().resetFrame();
        // A screen's Exit button can close the window during update, and nothing is drawn then.
        if (window.isOpen())
            states.getCurrent()->draw();
    }

    static void hover(const sf::Vector2f& point)
    {
        // The point is truncated to whole pixels before becoming a mouse-move event.
        InputManager::instance().handleEvent(events::mouseMoved(static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    static void press(const sf::Vector2f& point)
    {
        // The pointer is moved first so it is over the point when the button goes down.
        hover(point);
        InputManager::instance().handleEvent(events::mouseButton(sf::Event::MouseButtonPressed, sf::Mouse::Left,
                                                                 static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    static void click(const sf::Vector2f& point)
    {
        // A click is a full press followed by a release at the same point.
        press(point);
        InputManager::instance().handleEvent(events::mouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left,
                                                                 static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    static const ScreenButtons& buttonsOf(const std::shared_ptr<GameState>& state)
    {
        if (auto menuScreen = std::dynamic_pointer_cast<MenuState>(state))
            return menuScreen->getButtons();
        return std::dynamic_pointer_cast<EndScreenState>(state)->getButtons();
    }

    static sf::Vector2f centreOf(const std::shared_ptr<GameState>& state, const std::string& button)
    {
        // at() throws for a name the screen does not have; a button's origin is its middle, so its
        // position is its centre.
        return buttonsOf(state).getButtons().at(button).getPosition();
    }

    static std::string buttonText(const std::shared_ptr<GameState>& state, const std::string& button)
    {
        return buttonsOf(state).labelOf(button);
    }

    static sf::Color outlineOf(const std::shared_ptr<GameState>& state, const std::string& button)
    {
        return buttonsOf(state).getButtons().at(button).getOutlineColor();
    }

    int levelVisits() const
    {
        int visits = 0;
        for (const auto& entry : journal)
            visits += entry == "Gameplay.init";
        return visits;
    }

    fs::path home;
    fs::path sandbox;
    sf::RenderWindow window;
    std::shared_ptr<ScriptedJoystick> joystick;
    std::vector<std::string> journal;
    // Each test gets fresh screens, since gtest builds a new fixture object per test.
    std::shared_ptr<MenuState> menu = std::make_shared<MenuState>();
    std::shared_ptr<WinState> win = std::make_shared<WinState>();
    std::shared_ptr<LooseState> loose = std::make_shared<LooseState>();
    std::shared_ptr<RecordingState> level = std::make_shared<RecordingState>(journal);

private:
    void writePicture(const std::string& file, unsigned int width, unsigned int height, const sf::Color& colour)
    {
        sf::Image image;
        image.create(width, height, colour);
        // ASSERT in a void helper returns only from this helper; the failure is still recorded for
        // the test.
        ASSERT_TRUE(image.saveToFile((sandbox / "Assets" / "Textures" / file).string()));
    }

    void writeSound(const std::string& file)
    {
        constexpr unsigned int sampleRate = 22050;
        constexpr unsigned int channels = 1;
        constexpr unsigned int seconds = 2;
        // Mono at 22050 Hz for 2 s is 44100 zero samples; write takes a count of samples, not
        // bytes.
        std::vector<std::int16_t> silence(sampleRate * seconds, 0);
        sf::OutputSoundFile out;
        ASSERT_TRUE(out.openFromFile((sandbox / "Assets" / "Sounds" / file).string(), sampleRate, channels));
        out.write(silence.data(), silence.size());
    }

    void writeAssets()
    {
        for (const char* folder : {"Textures", "Sounds", "Music", "Fonts"})
            fs::create_directories(sandbox / "Assets" / folder);
        // Distinct sizes, so a test can tell which picture a sprite shows.
        writePicture("TitleScreenBackgroundTitle.png", 640, 360, sf::Color(40, 60, 90));
        writePicture("winScreen.png", 600, 340, sf::Color(200, 170, 40));
        writePicture("levelWon.png", 610, 344, sf::Color(180, 150, 60));
        writePicture("overScreen.png", 620, 350, sf::Color(120, 20, 30));
        writePicture("GamePad.png", 64, 48, sf::Color::White);
        writePicture("noGamePad.png", 56, 40, sf::Color(90, 90, 90));
        writeSound("win.wav");
        writeSound("lust_laugh.wav");
        // The music is a copied fixture file, renamed to the name the screens ask for.
        fs::copy_file(fs::path(QUILLMERE_FIXTURE_DIR) / "tone.mp3",
                      sandbox / "Assets" / "Music" / "Celestial_Wanderer.mp3");
        const fs::path font = fs::path(QUILLMERE_SOURCE_DIR) / "Assets" / "Fonts" / "Perfect.ttf";
        // Without the font in the source tree no font is copied, and the screens run without one.
        if (fs::exists(font))
            fs::copy_file(font, sandbox / "Assets" / "Fonts" / "Perfect.ttf");
    }
};

} // namespace screens_test
