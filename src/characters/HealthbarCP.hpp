#pragma once

#include "objects/GraphicsCP.hpp"

// A bar above a character whose width follows its health.
class HealthbarCP : public GraphicsCP {
public:
    HealthbarCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id);

    void init() override;
    void update(float dt) override;

    float fullWidth = 1.f;
    bool fullWidthKnown = false;
    int yOffset = 20;
};
