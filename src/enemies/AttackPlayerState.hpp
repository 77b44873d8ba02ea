#pragma once

#include "enemies/AIState.hpp"

// Chases one player: points the enemy's path finder at the player's position every frame.
class AttackPlayerState : public AIState {
public:
    AttackPlayerState(std::weak_ptr<GameObject> owner, std::shared_ptr<GameObject> target);

    void update(float dt) override;
    void enter() override {}

    std::shared_ptr<GameObject> target;
};
