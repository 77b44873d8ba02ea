#pragma once

#include "player/GamepadButton.hpp"

#include <SFML/Window/Keyboard.hpp>

class GameObject;

// What the dash and the sword share: when their trigger fires, and which way the player faces.
namespace PlayerTrigger {

// A key counts only in the frame of its press (an edge).
bool isDown(sf::Keyboard::Key key, const GameObject& player);
// A button of the player's own pad counts while it is held (a level), and only while that pad
// is connected.
bool isDown(GamepadButton button, const GameObject& player);

// Whether a player row faces left: idle, run, attack and dash to the left.
bool facesLeft(int playerAnimationType);

} // namespace PlayerTrigger
