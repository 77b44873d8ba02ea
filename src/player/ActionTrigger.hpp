#pragma once

#include "core/PadLayout.hpp"

#include <SFML/Window/Keyboard.hpp>

// What sets off one of the player's actions on either device: its key, in the tick the key goes
// down, or its gamepad button (by role) on the pad that plays, while it is held.
struct ActionTrigger {
    sf::Keyboard::Key key = sf::Keyboard::Unknown;
    PadButton button = PadButton::South;
};
