#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

// Turns the path finder's next waypoint into the enemy's direction, and stands the enemy still
// when it has nowhere to go.
class SteeringCP : public Component {
public:
    SteeringCP(std::weak_ptr<GameObject> owner, std::string id);

    void init() override {}
    void update(float dt) override;

    // World position to head for; written by the enemy's WayFinderCP every frame.
    sf::Vector2f target{0.f, 0.f};
};
