#pragma once

// What a player asked of a menu this frame, from the keyboard (arrows, the bound movement keys,
// Tab, Enter, Space) and from the pad that plays (stick or d-pad; south chooses, east goes back).
struct MenuStep {
    int vertical = 0;   // -1 up, +1 down
    int horizontal = 0; // -1 left, +1 right
    bool choose = false;
    bool back = false;
};

// Turns held sticks into single steps: a push moves once until let go. Buttons count in the tick
// they go down, so one held when the screen opened chooses nothing until it is pressed again.
class MenuInput {
public:
    // A visit starts here.
    void reset();
    // This frame's step.
    MenuStep read();

private:
    int stickVertical = 0;
    int stickHorizontal = 0;
};
