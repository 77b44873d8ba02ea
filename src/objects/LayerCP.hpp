#pragma once

#include "objects/RenderCP.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <vector>

// One tile layer of the map; draws the tiles whose top-left corner lies near the view.
class LayerCP : public RenderCP {
public:
    LayerCP(int layer, const std::vector<std::shared_ptr<sf::Sprite>>& tiles, std::weak_ptr<GameObject> owner,
            std::string id, std::weak_ptr<sf::RenderWindow> window);

    void update(float) override {}
    void init() override {}
    void draw() override;
    void drawTo(sf::RenderTarget& target) override;
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    // Whether a tile at this top-left corner is drawn under the given view.
    static bool isVisible(const sf::Vector2f& corner, const sf::View& view);

    std::vector<std::shared_ptr<sf::Sprite>> tiles;
};
