#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include "replay/RecordingWriter.hpp"
#include "ScriptedJoystick.hpp"
#include "core/TickClock.hpp"
#include "app/RunReport.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameplayState;

// The whole game as Game::init sets it up (title menu, options, level, victory and defeat screens, on a
// 1920 x 1080 window, starting on "Menu"), run one drawn frame of a fixed display frame time at a
// time the way Game::frame does: as many ticks as the frame's time holds (each: the events posted
// since the last tick to the input manager, the current screen's update, the input manager's
// resetFrame), and a draw when asked. The input manager is bound to no window, so mouse
// events carry their own coordinates. The screens play with GameSettings::current(). The destructor
// brings the process-wide services (the settings among them) back to a clean state.
//
// A session given a name records itself as it plays, the way `quillmere --record` would, into
// <name>.qrec in the recordings folder, and leaves its report beside it (<name>.report.json) when
// it ends: the replay test plays each recording in the real game and compares the reports.
class GameSession {
public:
    static constexpr float tickSeconds = TickClock::tickSeconds;

    // `displaySeconds`: the real time every drawn frame takes, 1/60 s (one tick a frame) unless
    // the test plays on a slower or faster display.
    explicit GameSession(const std::string& recordingName = "", double displaySeconds = tickSeconds);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Queued for the next tick, as the window would deliver it.
    void post(const sf::Event& event);
    // A mouse move to the current screen's "Start" button and a left click on it, delivered with
    // the next tick.
    void clickStart();
    // Called at the start of every tick, before the posted events reach the game: a scripted
    // player decides here, once a tick, as the game takes input.
    void everyTick(std::function<void()> decide) { beforeTick = std::move(decide); }
    // One drawn frame and the ticks it holds; draws it too when `draw` is set or drawEveryFrame is on.
    void frame(bool draw = false);
    // Frames until at least `count` more ticks have run.
    void runTicks(long long count = 1);
    // Draws the current screen and returns what it put in the window.
    sf::Image screenshot();

    // "Menu", "Gameplay", "Win", "Loose", or "" when nothing is current.
    std::string currentScreen() const;
    GameplayState& level() { return *gameplay; }

    // Where named sessions leave their recordings and reports.
    static std::string recordingFolder();

    long long ticks() const { return tickCount; }
    // How far past the last tick the next drawing shows the world (see TickClock).
    float blend() const { return clock.blend(); }
    long long framesDrawn() const { return frameCount; }
    double simulatedSeconds() const { return static_cast<double>(tickCount) * tickSeconds; }
    const RunReport& runReport() const { return report; }

    sf::RenderWindow window;
    bool drawEveryFrame = false;
    // The pads the game sees: none plugged in unless the test plugs one (a test may install
    // another backend instead, such as SDL's virtual pads).
    std::shared_ptr<ScriptedJoystick> joystick;

private:
    void drawCurrent();
    void tick();

    std::shared_ptr<GameplayState> gameplay;
    std::vector<sf::Event> pending;
    long long frameCount = 0;
    long long tickCount = 0;
    double displaySeconds;
    TickClock clock;
    std::function<void()> beforeTick;
    std::string recordingPath;
    std::unique_ptr<RecordingWriter> recorder;
    RunReport report;
};
