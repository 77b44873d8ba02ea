#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include "core/RecordingWriter.hpp"
#include "level/RunReport.hpp"

#include <memory>
#include <string>
#include <vector>

class GameplayState;

// The whole game as Game::init sets it up (title menu, level, victory and defeat screens, on a
// 1920 x 1080 window, starting on "Menu"), run one fixed-length frame at a time the way
// Game::frame does: window events to the input manager, the current screen's update, the input
// manager's resetFrame, and a draw when asked. The input manager is bound to no window, so mouse
// events carry their own coordinates. The screens play with Settings::current(). The destructor
// brings the process-wide services (the settings among them) back to a clean state.
//
// A session given a name records itself as it plays, the way `quillmere --record` would, into
// <name>.qrec in the recordings folder, and leaves its report beside it (<name>.report.json) when
// it ends: the replay test plays each recording in the real game and compares the reports.
class GameSession {
public:
    static constexpr float frameSeconds = 1.f / 60.f;

    explicit GameSession(const std::string& recordingName = "");
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Queued for the next frame, as the window would deliver it.
    void post(const sf::Event& event);
    // A mouse move to the current screen's "Start" button and a left click on it, delivered with
    // the next frame.
    void clickStart();
    // One frame; draws it too when `draw` is set or drawEveryFrame is on.
    void frame(bool draw = false);
    // Draws the current screen and returns what it put in the window.
    sf::Image screenshot();

    // "Menu", "Gameplay", "Win", "Loose", or "" when nothing is current.
    std::string currentScreen() const;
    GameplayState& level() { return *gameplay; }

    // Where named sessions leave their recordings and reports.
    static std::string recordingFolder();

    long long frames() const { return frameCount; }
    double simulatedSeconds() const { return static_cast<double>(frameCount) * frameSeconds; }

    sf::RenderWindow window;
    bool drawEveryFrame = false;

private:
    void drawCurrent();

    std::shared_ptr<GameplayState> gameplay;
    std::vector<sf::Event> pending;
    long long frameCount = 0;
    std::string recordingPath;
    std::unique_ptr<RecordingWriter> recorder;
    RunReport report;
};
