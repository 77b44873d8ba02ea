#pragma once

#include "objects/GraphicsCP.hpp"
#include "objects/RenderCP.hpp"
#include "objects/RenderOverlay.hpp"

#include <cstdint>
#include <vector>

// Draws every GraphicsCP of its object, each followed by the overlays of the object's components
// (the player's stun icon, the boss's warnings and heart).
class SpriteRenderCP : public RenderCP {
public:
    SpriteRenderCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<sf::RenderWindow> window, int layer);

    void update(float dt) override;
    void init() override;
    void draw() override;
    void drawTo(sf::RenderTarget& target) override;
    // Draws its object's pictures once more, without overlays, at `opacity` (0 to 255) of their own:
    // over the object itself nothing changes, over whatever covers it the object shows through.
    void drawSeenThrough(sf::RenderTarget& target, std::uint8_t opacity);
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    std::vector<std::shared_ptr<GraphicsCP>> graphics;

private:
    void refreshGraphics();

    // This draw's overlay pictures, kept for the storage.
    std::vector<const sf::Drawable*> overlays;
};
