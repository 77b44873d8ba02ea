#pragma once

#include <SFML/Window/Window.hpp>

// The game's icon, built into the program so the window shows it whatever the data folder.
class WindowIcon {
public:
    // Sets the icon on the window; false when the built-in picture cannot be decoded.
    static bool apply(sf::Window& window);
};
