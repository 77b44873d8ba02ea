#pragma once

#include "core/TickClock.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InputTape;

// Owns the window and drives the frame loop: events, as many ticks of the current screen as the
// frame's time holds, clear, draw, present. The screens are the game's: it registers them with the
// GameStateManager and names the one to start on.
class Game {
public:
    // frameLimit set: vertical sync off and at most that many frames drawn a second (0: no limit);
    // unset: as the settings say.
    Game(unsigned int width, unsigned int height, const char* title, std::optional<int> frameLimit = {});

    // The screen init makes current, once the window is open and the input ready; empty: none.
    void setFirstScreen(std::string name) { firstScreen = std::move(name); }
    // The screens a finished report leads to: the n-th report since start opens the n-th name
    // (unless that screen is already current). None by default.
    void setFinishedRoute(std::vector<std::string> screens) { finishedRoute = std::move(screens); }
    // The picture the play window shows as its icon.
    void setIcon(const sf::Image& picture) { icon = picture; }

    // Asks the running game to open its window again as Settings::current() now says (full screen
    // or windowed, vertical sync), at the end of the frame; the screen on show stays.
    static void requestDisplayChange();

    // Builds the screens and runs frames until the window closes.
    void run();
    void init();
    // One tick of the current screen, TickClock::tickSeconds long, with the input gathered
    // since the last tick.
    void update(float dt);

    // One drawn frame of the loop that took `seconds` of real time (tests drive it with a fixed
    // frame time): the window's events, the ticks due, the drawing.
    void frame(float seconds);

    // Records or replays the run (set before run()); without a tape the window alone drives it.
    void setTape(std::shared_ptr<InputTape> inputTape) { tape = std::move(inputTape); }
    // Called after every tick with the tick's time (the run's report watches here).
    void setTickObserver(std::function<void(float dt)> observer) { tickObserver = std::move(observer); }

    sf::RenderWindow& getWindow() { return window; }
    int getFinishedStates() const { return finishedStates; }
    // Frames counted in the last whole second, as the window's title shows them.
    int getLastFps() const { return lastFps; }
    // The frames per second the window is held to where the driver cannot sync it to the display;
    // 0 while it presents in step with the display.
    unsigned int getFrameRateCap() const { return frameRateCap; }

private:
    // Full screen in the desktop's own mode, or a resizable window, with the game's icon.
    void openPlayWindow();
    // A resized window keeps showing the whole layout (see LayoutView).
    void fitViewToSize();
    void drawLetterboxBars();
    // Opens the play window as the settings say, with sync or its stand-in cap.
    void applyDisplaySettings();
    // Counts a drawn frame for the caption's frames per second.
    void countFrame();

    std::optional<int> frameLimit;
    std::string firstScreen;
    std::vector<std::string> finishedRoute;
    sf::Image icon;
    unsigned int windowWidth;
    unsigned int windowHeight;
    const char* title;
    sf::Color clearColor;
    sf::Clock frameClock;
    int frameCount = 0;
    int lastFps = 0;
    sf::Clock fpsClock;
    sf::RenderWindow window;
    int finishedStates = 0;
    unsigned int frameRateCap = 0;
    std::shared_ptr<InputTape> tape;
    std::function<void(float)> tickObserver;
    TickClock ticks;

    void handleEvent(const sf::Event& event);
    // The ticks `due` in this frame (as many as a tape asks for when it plays as fast as it can).
    void runTicks(int due);
    // Runs one tick; false when the tape has run out and the window is closed.
    bool runTick();
};
