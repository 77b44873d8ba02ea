#pragma once

#include "player/InputCP.hpp"

// Keyboard movement with W, A, S and D.
class MovementInputWASDCP : public InputCP {
public:
    MovementInputWASDCP(std::weak_ptr<GameObject> owner, std::string id);

    void init() override {}
    void handleInput() override;
};
