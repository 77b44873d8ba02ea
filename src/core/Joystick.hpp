#pragma once

#include "core/JoystickBackend.hpp"

#include <memory>

// The game's only door to gamepads. Reads go to sf::Joystick unless a test installs a backend.
class Joystick {
public:
    static bool isConnected(unsigned int joystick);
    static bool isButtonPressed(unsigned int joystick, unsigned int button);
    static float getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis);
    static void update();

    // Installs a backend; an empty pointer restores the real devices.
    static void setBackend(std::shared_ptr<JoystickBackend> backend);
    // The backend reads go to now (the real devices unless one was installed).
    static std::shared_ptr<JoystickBackend> backend();
};
