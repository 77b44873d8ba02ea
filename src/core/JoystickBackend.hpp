#pragma once

#include <SFML/Window/Joystick.hpp>

// Where gamepad state comes from: the real devices, or a script in tests.
class JoystickBackend {
public:
    virtual ~JoystickBackend() = default;
    virtual bool isConnected(unsigned int joystick) = 0;
    virtual bool isButtonPressed(unsigned int joystick, unsigned int button) = 0;
    virtual float getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis) = 0;
    virtual void update() = 0;
};
