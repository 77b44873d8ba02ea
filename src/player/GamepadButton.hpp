#pragma once

// Joystick button indices as SFML numbers them.
enum GamepadButton : unsigned int {
    Button0 = 0,
    Button1 = 1,
    Button2 = 2,
    Button3 = 3,
    Button7 = 7,
};
