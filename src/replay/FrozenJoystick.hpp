#pragma once

#include "core/JoystickBackend.hpp"
#include "replay/Recording.hpp"

#include <array>

// Gamepads held still for a tick: every read during the tick gets the same answer, the one
// a recording keeps (or a replay hands back). A slot never set reads as unplugged.
class FrozenJoystick : public JoystickBackend {
public:
    FrozenJoystick();

    bool isConnected(unsigned int joystick) override;
    bool isButtonPressed(unsigned int joystick, PadButton button) override;
    float getAxisPosition(unsigned int joystick, PadAxis axis) override;
    // The state changes only between ticks, through set().
    void update() override {}

    void set(const PadState& pad);
    const PadState& get(unsigned int joystick) const { return pads[joystick]; }

    // What `live` reports for one slot right now.
    static PadState sample(JoystickBackend& live, unsigned int joystick);

private:
    std::array<PadState, slotCount> pads;
};
