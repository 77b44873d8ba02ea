#pragma once

#include <string>

// Whether a window can be opened at all. SFML aborts the process when there is no display;
// asking first lets the game say so in one line and exit cleanly.
class DisplayCheck {
public:
    static bool available();
    // The display the game would use, as the environment names it ("" when unset).
    static std::string name();
};
