#pragma once

#include "player/MoveDirection.hpp"

#include <SFML/System/Vector2.hpp>

#include <optional>

// The pad's way of moving: the left stick, or the d-pad where the stick rests.
namespace PadStick {

struct Move {
    MoveDirection facing; // None: straight up or down, which keeps the stored facing
    sf::Vector2f vector;  // the stick's own, not normalised; the d-pad's at full length
    float speedFactor;    // of the base speed: the stick's deflection, capped at 1
};

// What the pad that plays asks for, if anything: a stick inside `deadZone` (a fraction of its
// travel) and no d-pad button held ask for nothing.
std::optional<Move> read(float deadZone);

// The same for a stick at `stick` alone (each axis from -1 to 1).
std::optional<Move> fromStick(sf::Vector2f stick, float deadZone);

} // namespace PadStick
