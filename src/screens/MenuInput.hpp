#pragma once

// What a player asked of a menu this frame, from the keyboard (arrows, the bound movement keys,
// Tab, Enter, Space) and from joystick 0 (stick or d-pad, button 0 to choose).
struct MenuStep {
    int vertical = 0;   // -1 up, +1 down
    int horizontal = 0; // -1 left, +1 right
    bool choose = false;
};

// Turns held sticks and buttons into single steps: a push moves once until let go, and a button
// held when the screen opened chooses nothing until it is pressed again.
class MenuInput {
public:
    // A visit starts here: the choose button as it is now does not count as a press.
    void reset();
    // This frame's step; the gamepad is only read when `gamepadActive`.
    MenuStep read(bool gamepadActive);

private:
    int stickVertical = 0;
    int stickHorizontal = 0;
    bool chooseWasDown = false;
};
