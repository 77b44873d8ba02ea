#pragma once

#include "core/FrozenJoystick.hpp"
#include "core/InputTape.hpp"
#include "core/Recording.hpp"

#include <SFML/System/Clock.hpp>

#include <cstddef>
#include <memory>

// Plays a recording back: its frame times and events replace the window's, its gamepad states
// replace the devices. Of the real input only Escape (and the window's close button) count: they
// stop the replay. Fast, it runs frames back to back instead of at the recorded pace.
class TapePlayer : public InputTape {
public:
    TapePlayer(Recording recording, bool fast);

    void start(sf::RenderWindow& window) override;
    std::optional<float> frameTime(float measured) override;
    bool admits(const sf::Event& event, sf::RenderWindow& window) override;
    void handled(const sf::Event&) override {}
    void deliver(const std::function<void(const sf::Event&)>& handle) override;
    void finish() override;

    std::size_t framesPlayed() const { return next; }
    std::size_t framesRecorded() const { return recording.frames.size(); }
    bool stoppedByPlayer() const { return stopped; }

private:
    Recording recording;
    bool fast;
    std::size_t next = 0;
    bool stopped = false;
    sf::Vector2i pointer{0, 0};
    std::shared_ptr<JoystickBackend> live;
    std::shared_ptr<FrozenJoystick> frozen;
    // Wall time since the first frame, against the recorded time played so far.
    sf::Clock wall;
    double recordedSeconds = 0.0;
};
