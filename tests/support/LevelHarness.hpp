#pragma once

#include "ScriptedJoystick.hpp"
#include "core/TickClock.hpp"
#include "level/GameplayState.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// A real level in a real 1920 x 1080 window (run under Xvfb), driven frame by frame.
// The level is registered as "Gameplay" and made current; "Win" and "Loose" are recording
// screens, so a switch shows up in currentScreen() and screenLog. The level is built with the
// player's settings as GameSettings::current() holds them. The destructor brings the process-wide
// services (input, screens, assets, joystick, physics clock, settings) back to a clean state.
class LevelHarness {
public:
    struct Options {
        std::string mapFile = "game.tmj";
        std::filesystem::path assetRoot = "Assets";
        bool useGamepad = false; // `joystick`, the pads' backend, starts with a pad in slot 0
        bool draw = false;       // draw and present the window after every step
        bool watch = false;      // rebuild the level when the map or a file it names changes
    };

    // A map from tests/fixtures.
    static Options fixture(const std::string& mapFile);
    static std::filesystem::path fixtureFolder();

    explicit LevelHarness(const Options& options);
    explicit LevelHarness(const std::string& fixtureMap) : LevelHarness(fixture(fixtureMap)) {}
    ~LevelHarness();
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    void press(sf::Keyboard::Key key);
    void release(sf::Keyboard::Key key);
    // Exactly what the game does per tick: the current screen's update, then the input
    // manager's resetFrame; `frames` ticks of `dt` each, every one drawn when asked.
    void step(int frames = 1, float dt = TickClock::tickSeconds);
    // One drawn frame that took `seconds` of real time, as the game's loop runs it: the ticks the
    // time holds (at most a quarter second of them), each TickClock::tickSeconds long.
    void frame(double seconds);
    void drawFrame();
    // Draws a frame and returns what it put in the window.
    sf::Image screenshot();

    // The first object of the level whose id contains the text, or an empty pointer.
    std::shared_ptr<GameObject> find(const std::string& idPart) const;
    GameplayState& level() { return *gameplay; }
    // "Gameplay", "Win", "Loose" or "" when nothing is current.
    std::string currentScreen() const;

    sf::RenderWindow window;
    std::shared_ptr<GameplayState> gameplay;
    // The pads the level sees (none plugged in unless the options asked for one).
    std::shared_ptr<ScriptedJoystick> joystick;
    // Every init and exit of the recording end screens, as "Win.init", "Loose.exit"...
    std::vector<std::string> screenLog;
    bool drawEveryStep = false;

private:
    void tick(float dt);
    TickClock clock;
};
