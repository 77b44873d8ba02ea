#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>

class GameObject;

// One contact between two objects: objectA stands before objectB in the object list.
struct Manifold {
    std::shared_ptr<GameObject> objectA;
    std::shared_ptr<GameObject> objectB;
    float penetration = 0.f;
    sf::Vector2f normal{0.f, 0.f};
};
