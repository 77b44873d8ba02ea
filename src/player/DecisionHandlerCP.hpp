#pragma once

#include "objects/Component.hpp"
#include "player/MoveDirection.hpp"

#include <SFML/System/Vector2.hpp>

// Applies a movement decision: direction and speed, idle or run animation.
class DecisionHandlerCP : public Component {
public:
    DecisionHandlerCP(std::weak_ptr<GameObject> owner, std::string id);

    void update(float) override {}
    void init() override {}
    // Its id never changes.
    void setId(const std::string&) override {}

    void move(MoveDirection facing, const sf::Vector2f& vector, float speed);
    void idle(MoveDirection facing);
};
