#pragma once

#include "objects/Component.hpp"
#include "objects/PositionMirror.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

// A physical body: the collision response puts its object back to its last snapshot, across the
// surface it met.
class RigidBodyCP : public Component, public PositionMirror {
public:
    RigidBodyCP(std::weak_ptr<GameObject> owner, std::string id);

    void update(float) override {}
    void hashState(StateHash& hash) const override;
    void init() override {}
    // Keeps `position` where the transformation put the object.
    void mirrorPosition(const sf::Vector2f& at) override { position = at; }

    // Stops the owner and puts it back where its transformation last saved it, along the contact's
    // `normal` only: a body that meets a wall at a slant slides along it. Without a normal (or
    // when it is neither across nor along), the whole position goes back.
    void onCollision(const std::shared_ptr<GameObject>& other, const sf::Vector2f& normal = {});

    sf::Vector2f position{0.f, 0.f};
};
