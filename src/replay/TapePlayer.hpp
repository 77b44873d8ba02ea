#pragma once

#include "replay/FrozenJoystick.hpp"
#include "core/InputTape.hpp"
#include "replay/Recording.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

// Plays a recording back: its ticks and their events replace the window's, its gamepad states
// replace the devices. Of the real input only Escape (and the window's close button) count: they
// stop the replay. In real time the frame loop's clock paces the ticks, as in a game played;
// fast, it runs ticks back to back.
class TapePlayer : public InputTape {
public:
    TapePlayer(Recording recording, bool fast);

    void start(sf::RenderWindow& window) override;
    bool paced() const override { return !fast; }
    bool admits(const sf::Event& event, sf::RenderWindow& window) override;
    void handled(const sf::Event&) override {}
    bool beginTick(const std::function<void(const sf::Event&)>& handle) override;
    void finish() override;

    std::uint64_t ticksPlayed() const { return tick; }
    std::uint64_t ticksRecorded() const { return recording.tickCount; }
    bool stoppedByPlayer() const { return stopped; }

private:
    Recording recording;
    bool fast;
    std::uint64_t tick = 0;
    // The next tick of the recording that has input.
    std::size_t nextInput = 0;
    bool stopped = false;
    sf::Vector2i pointer{0, 0};
    std::shared_ptr<JoystickBackend> live;
    std::shared_ptr<FrozenJoystick> frozen;
};
