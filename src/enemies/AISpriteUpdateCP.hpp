#pragma once

#include "objects/Component.hpp"

// Picks an enemy's walking or standing animation from the direction and speed its steering set.
class AISpriteUpdateCP : public Component {
public:
    AISpriteUpdateCP(std::weak_ptr<GameObject> owner, std::string id);

    void init() override {}
    void update(float dt) override;

    // The type chosen last, also while the animation was held and could not show it.
    int lastType = 0;
};
