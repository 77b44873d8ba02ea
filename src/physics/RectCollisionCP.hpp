#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// An axis-aligned rectangle collider that follows its object's position.
class RectCollisionCP : public Component {
public:
    RectCollisionCP(bool solid, std::weak_ptr<GameObject> owner, std::string id, const sf::Vector2f& size, float scale);

    void init() override;
    void update(float dt) override;

    sf::FloatRect bounds{0.f, 0.f, 0.f, 0.f};
    sf::Vector2f size;
    float scale;
    // A contact is resolved (the body that gives way is put back) only when at least one of its
    // two colliders is solid. The maps call it "isTrigger", a name they keep.
    bool solid;
};
