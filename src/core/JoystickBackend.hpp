#pragma once

#include "core/PadLayout.hpp"

// Where gamepad state comes from: the real devices (through SDL), a recording, or a script in
// tests. Pads sit in numbered slots; a slot keeps its pad until it is unplugged.
class JoystickBackend {
public:
    static constexpr unsigned int slotCount = 8;

    virtual ~JoystickBackend() = default;
    virtual bool isConnected(unsigned int pad) = 0;
    virtual bool isButtonPressed(unsigned int pad, PadButton button) = 0;
    // Sticks from -1 to 1, triggers from 0 to 1; 0 for a pad that is not there.
    virtual float getAxisPosition(unsigned int pad, PadAxis axis) = 0;
    // Reads the devices: pads plugged in or out since, and what is held now.
    virtual void update() = 0;
    virtual PadStyle style(unsigned int) { return PadStyle::Xbox; }
    // Shakes the pad, `strength` from 0 to 1, if it can.
    virtual void rumble(unsigned int, float, unsigned int) {}
};
