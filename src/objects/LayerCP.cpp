#include "objects/LayerCP.hpp"

namespace {

// Tiles are culled by their top-left corner only, with this margin around the view.
constexpr float cullMarginPixels = 16.f;

// Appends a tile as the two triangles a sprite is drawn as, with the corners, texture coordinates
// and colour sf::Sprite gives its four vertices and the graphics library's own placing of a
// sprite's corners in the world (done on the processor for shapes of up to four vertices): the
// same numbers reach the driver, so the same pixels come out, flips and turns included, and
// neighbouring tiles share their edges exactly, so no seam opens at any camera position.
void appendTile(std::vector<sf::Vertex>& vertices, const sf::Sprite& tile)
{
    const sf::FloatRect box = tile.getLocalBounds();
    const sf::IntRect rect = tile.getTextureRect();
    const float left = static_cast<float>(rect.left);
    const float right = left + rect.width;
    const float top = static_cast<float>(rect.top);
    const float bottom = top + rect.height;
    const sf::Color colour = tile.getColor();
    const sf::Transform& place = tile.getTransform();
    const sf::Vertex topLeft(place.transformPoint(0.f, 0.f), colour, {left, top});
    const sf::Vertex bottomLeft(place.transformPoint(0.f, box.height), colour, {left, bottom});
    const sf::Vertex topRight(place.transformPoint(box.width, 0.f), colour, {right, top});
    const sf::Vertex bottomRight(place.transformPoint(box.width, box.height), colour, {right, bottom});
    // A sprite is a strip of four; its second triangle is (topRight, bottomLeft, bottomRight).
    vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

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
    std::size_t used = 0;
    for (const auto& tile : tiles) {
        if (!isVisible(tile->getPosition(), view))
            continue;
        // A sprite without a texture draws nothing. Nearly always a layer has a single texture,
        // and the search ends at the first batch.
        const sf::Texture* texture = tile->getTexture();
        if (!texture)
            continue;
        std::size_t batch = 0;
        while (batch < used && batches[batch].texture != texture)
            ++batch;
        if (batch == used) {
            if (used == batches.size())
                batches.emplace_back();
            batches[used].texture = texture;
            batches[used].vertices.clear();
            ++used;
        }
        appendTile(batches[batch].vertices, *tile);
    }
    // Tiles of a layer never overlap, so drawing them texture by texture changes no pixel.
    for (std::size_t batch = 0; batch < used; ++batch) {
        const auto& vertices = batches[batch].vertices;
        submit(target, vertices.data(), vertices.size(), sf::Triangles, sf::RenderStates(batches[batch].texture));
    }
}

void LayerCP::drawEachTile(sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    for (const auto& tile : tiles)
        if (isVisible(tile->getPosition(), view))
            submit(target, *tile);
}
