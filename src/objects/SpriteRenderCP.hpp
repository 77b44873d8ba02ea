#pragma once

#include "objects/GraphicsCP.hpp"
#include "objects/RenderCP.hpp"

#include <vector>

// Draws every GraphicsCP of its object, each followed by the player's and the boss's overlays.
class SpriteRenderCP : public RenderCP {
public:
    SpriteRenderCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<sf::RenderWindow> window,
                   int layer);

    void update(float dt) override;
    void init() override;
    void draw() override;
    void drawTo(sf::RenderTarget& target) override;
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    std::vector<std::shared_ptr<GraphicsCP>> graphics;

private:
    void refreshGraphics();
    void drawOverlays(sf::RenderTarget& target, const GameObject& object);
};
