#pragma once

#include <SFML/System/Vector2.hpp>

// A component that keeps its own copy of where its object is (the rigid body does): the object's
// TransformationCP hands it the position every time it moves the object.
class PositionMirror {
public:
    virtual ~PositionMirror() = default;

    virtual void mirrorPosition(const sf::Vector2f& position) = 0;
};
