#pragma once

#include "core/JoystickBackend.hpp"
#include "replay/Recording.hpp"

#include <array>

// Gamepads held still for a frame: every read during the frame gets the same answer, the one
// a recording keeps (or a replay hands back). A joystick never set reads as unplugged.
class FrozenJoystick : public JoystickBackend {
public:
    FrozenJoystick();

    bool isConnected(unsigned int joystick) override;
    bool isButtonPressed(unsigned int joystick, unsigned int button) override;
    float getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis) override;
    // The state changes only between frames, through set().
    void update() override {}

    void set(const PadState& pad);
    const PadState& get(unsigned int joystick) const { return pads[joystick]; }

    // What `live` reports for one joystick right now.
    static PadState sample(JoystickBackend& live, unsigned int joystick);

private:
    std::array<PadState, sf::Joystick::Count> pads;
};
