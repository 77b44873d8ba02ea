#pragma once

#include "objects/Component.hpp"
#include "objects/PositionMirror.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

// A physical body: the collision response puts its object back to its last snapshot.
class RigidBodyCP : public Component, public PositionMirror {
public:
    RigidBodyCP(std::weak_ptr<GameObject> owner, std::string id);

    void update(float) override {}
    void hashState(StateHash& hash) const override;
    void init() override {}
    // Keeps `position` where the transformation put the object.
    void mirrorPosition(const sf::Vector2f& at) override { position = at; }

    // Stops the owner and puts it back where its transformation last saved it.
    void onCollision(const std::shared_ptr<GameObject>& other);

    sf::Vector2f position{0.f, 0.f};
};
