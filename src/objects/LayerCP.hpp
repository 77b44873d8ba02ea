#pragma once

#include "objects/RenderCP.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <vector>

// One tile layer of the map; draws the tiles whose top-left corner lies near the view, all tiles
// of one texture in one draw call.
class LayerCP : public RenderCP {
public:
    LayerCP(int layer, const std::vector<std::shared_ptr<sf::Sprite>>& tiles, std::weak_ptr<GameObject> owner,
            std::string id, std::weak_ptr<sf::RenderWindow> window);

    void update(float) override {}
    void init() override {}
    void draw() override;
    void drawTo(sf::RenderTarget& target) override;
    // The same tiles as drawTo, one sprite and one draw call each: the plain way, to check the
    // batches against.
    void drawEachTile(sf::RenderTarget& target);
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    // Whether a tile at this top-left corner is drawn under the given view.
    static bool isVisible(const sf::Vector2f& corner, const sf::View& view);

    std::vector<std::shared_ptr<sf::Sprite>> tiles;

private:
    // This frame's visible tiles of one texture, as triangles already placed in the world.
    struct Batch {
        const sf::Texture* texture = nullptr;
        std::vector<sf::Vertex> vertices;
    };
    // Kept from frame to frame for their storage; the first `used` are this frame's.
    std::vector<Batch> batches;
};
