/*
 * Serves gamepad reads from stored PadState snapshots, one per slot, instead of a live device.
 * sample copies one slot of a live backend, set stores a snapshot, and the reads answer from it
 * until the next set.
 */
#include "replay/FrozenJoystick.hpp"

FrozenJoystick::FrozenJoystick()
{
    // Each slot knows its own number, so even a slot never set reports which joystick it stands
    // for.
    for (unsigned int joystick = 0; joystick < slotCount; ++joystick)
        pads[joystick].joystick = joystick;
}

bool FrozenJoystick::isConnected(unsigned int joystick) { return joystick < slotCount && pads[joystick].connected; }

bool FrozenJoystick::isButtonPressed(unsigned int joystick, PadButton button)
{
    const auto index = static_cast<unsigned int>(button);
    // Each button is one bit: with button 3 held, (buttons >> 3) & 1 is 1.
    return isConnected(joystick) && index < padButtonCount && ((pads[joystick].buttons >> index) & 1u) != 0;
}

float FrozenJoystick::getAxisPosition(unsigned int joystick, PadAxis axis)
{
    const auto index = static_cast<unsigned int>(axis);
    return isConnected(joystick) && index < padAxisCount ? pads[joystick].axes[index] : 0.f;
}

void FrozenJoystick::set(const PadState& pad)
{
    if (pad.joystick < slotCount)
        pads[pad.joystick] = pad;
}

PadState FrozenJoystick::sample(JoystickBackend& live, unsigned int joystick)
{
    PadState pad;
    pad.joystick = joystick;
    pad.connected = live.isConnected(joystick);
    if (!pad.connected)
        return pad;
    for (unsigned int button = 0; button < padButtonCount; ++button)
        if (live.isButtonPressed(joystick, static_cast<PadButton>(button)))
            pad.buttons |= 1u << button;
    for (unsigned int axis = 0; axis < padAxisCount; ++axis)
        pad.axes[axis] = live.getAxisPosition(joystick, static_cast<PadAxis>(axis));
    return pad;
}
