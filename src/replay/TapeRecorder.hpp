#pragma once

#include "replay/FrozenJoystick.hpp"
#include "core/InputTape.hpp"
#include "replay/RecordingWriter.hpp"

#include <memory>
#include <string>

// Records a run into a file: the ticks it ran, every event the game acted on and the tick it was
// acted on in, and the gamepads as the game saw them. While it records, the game reads the
// gamepads as they were at the start of the tick, which is exactly what a replay can give back.
class TapeRecorder : public InputTape {
public:
    TapeRecorder(const std::string& path, const std::string& gameVersion, std::uint64_t seed,
                 const std::vector<Recording::GameLine>& gameLines);

    bool isOpen() const { return writer.isOpen(); }

    void start(sf::RenderWindow& window) override;
    bool admits(const sf::Event&, sf::RenderWindow&) override { return true; }
    void handled(const sf::Event& event) override;
    bool beginTick(const std::function<void(const sf::Event&)>& handle) override;
    void finish() override;

private:
    RecordingWriter writer;
    std::shared_ptr<JoystickBackend> live;
    std::shared_ptr<FrozenJoystick> frozen;
};
