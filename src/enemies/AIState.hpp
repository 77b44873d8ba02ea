#pragma once

#include <memory>

class GameObject;

// One behaviour of an enemy's controller.
class AIState {
public:
    explicit AIState(std::weak_ptr<GameObject> owner);
    virtual ~AIState() = default;

    virtual void update(float dt) = 0;
    virtual void enter() = 0;

    std::weak_ptr<GameObject> owner;
};
