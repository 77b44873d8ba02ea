#pragma once

#include <SFML/Graphics/Image.hpp>

// The game's icon, built into the program so the window shows it whatever the data folder.
class WindowIcon {
public:
    // The icon's picture; empty when the built-in picture cannot be decoded.
    static sf::Image picture();
};
