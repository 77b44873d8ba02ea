#pragma once

#include "characters/GameSettings.hpp"
#include "player/InputCP.hpp"

// Keyboard movement with the four direction keys (W, A, S and D unless the player bound others).
class MovementInputWASDCP : public InputCP {
public:
    MovementInputWASDCP(std::weak_ptr<GameObject> owner, std::string id, const KeyBindings& keys = KeyBindings());

    void init() override {}
    void handleInput() override;

    // Only the four directions are read.
    KeyBindings keys;
};
