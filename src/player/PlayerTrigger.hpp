#pragma once

#include "player/ActionTrigger.hpp"

#include <SFML/Window/Keyboard.hpp>

class GameObject;

// What the dash and the sword share: when their trigger fires, and which way the player faces.
namespace PlayerTrigger {

// A key counts only in the frame of its press (an edge).
bool isDown(sf::Keyboard::Key key, const GameObject& player);
// Either device: the key in the frame of its press, or the button while it is held (a level) on
// the pad that plays.
bool isDown(ActionTrigger trigger, const GameObject& player);

// Whether a player row faces left: idle, run, attack and dash to the left.
bool facesLeft(int playerAnimationType);

} // namespace PlayerTrigger
