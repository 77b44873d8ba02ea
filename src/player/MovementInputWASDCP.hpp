#pragma once

#include "characters/GameSettings.hpp"
#include "player/InputCP.hpp"

// The player's movement: the four direction keys (W, A, S and D unless the player bound others)
// and, where no key is held, the left stick or the d-pad of the pad that plays.
class MovementInputWASDCP : public InputCP {
public:
    MovementInputWASDCP(std::weak_ptr<GameObject> owner, std::string id, const KeyBindings& keys = KeyBindings());

    void init() override {}
    void handleInput() override;

    // Only the four directions are read of them.
    KeyBindings keys;
};
