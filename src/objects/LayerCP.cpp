#include "objects/LayerCP.hpp"

namespace {

// Tiles are culled by their top-left corner only, with this margin around the view.
constexpr float cullMarginPixels = 16.f;

} // namespace

LayerCP::LayerCP(int drawLayer, const std::vector<std::shared_ptr<sf::Sprite>>& layerTiles,
                 std::weak_ptr<GameObject> ownerObject, std::string name, std::weak_ptr<sf::RenderWindow> target)
    : RenderCP(drawLayer, std::move(ownerObject), std::move(name), std::move(target)), tiles(layerTiles)
{
}

bool LayerCP::isVisible(const sf::Vector2f& corner, const sf::View& view)
{
    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    return corner.x >= centre.x - size.x * 0.5f - cullMarginPixels &&
           corner.x <= centre.x + size.x * 0.5f + cullMarginPixels &&
           corner.y >= centre.y - size.y * 0.5f - cullMarginPixels &&
           corner.y <= centre.y + size.y * 0.5f + cullMarginPixels;
}

void LayerCP::draw()
{
    if (window)
        drawTo(*window);
}

void LayerCP::drawTo(sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    for (const auto& tile : tiles)
        if (isVisible(tile->getPosition(), view))
            submit(target, *tile);
}
