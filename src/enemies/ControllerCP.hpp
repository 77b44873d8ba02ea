#pragma once

#include "objects/Component.hpp"

#include <memory>
#include <vector>

class AIState;

// An enemy's mind: picks the nearest player every frame, hands it to the enemy's attack and
// runs the current AI state.
class ControllerCP : public Component {
public:
    ControllerCP(std::weak_ptr<GameObject> owner, std::string id, std::vector<std::weak_ptr<GameObject>> players);

    void init() override {}
    void update(float dt) override;
    void hashState(StateHash& hash) const override;

    std::vector<std::weak_ptr<GameObject>> players;
    std::shared_ptr<AIState> state;
};
