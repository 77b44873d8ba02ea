#include "replay/FrozenJoystick.hpp"

FrozenJoystick::FrozenJoystick()
{
    for (unsigned int joystick = 0; joystick < sf::Joystick::Count; ++joystick)
        pads[joystick].joystick = joystick;
}

bool FrozenJoystick::isConnected(unsigned int joystick)
{
    return joystick < sf::Joystick::Count && pads[joystick].connected;
}

bool FrozenJoystick::isButtonPressed(unsigned int joystick, unsigned int button)
{
    return isConnected(joystick) && button < sf::Joystick::ButtonCount &&
           ((pads[joystick].buttons >> button) & 1u) != 0;
}

float FrozenJoystick::getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis)
{
    const auto index = static_cast<unsigned int>(axis);
    return isConnected(joystick) && index < sf::Joystick::AxisCount ? pads[joystick].axes[index] : 0.f;
}

void FrozenJoystick::set(const PadState& pad)
{
    if (pad.joystick < sf::Joystick::Count)
        pads[pad.joystick] = pad;
}

PadState FrozenJoystick::sample(JoystickBackend& live, unsigned int joystick)
{
    PadState pad;
    pad.joystick = joystick;
    pad.connected = live.isConnected(joystick);
    if (!pad.connected)
        return pad;
    for (unsigned int button = 0; button < sf::Joystick::ButtonCount; ++button)
        if (live.isButtonPressed(joystick, button))
            pad.buttons |= 1u << button;
    for (unsigned int axis = 0; axis < sf::Joystick::AxisCount; ++axis)
        pad.axes[axis] = live.getAxisPosition(joystick, static_cast<sf::Joystick::Axis>(axis));
    return pad;
}
