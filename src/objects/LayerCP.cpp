#include "objects/LayerCP.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Tiles are culled by their corner, with this margin around the view; a tile reaches right and
// down from its corner, so the view is grown left and up by the tile's extent as well (a tile
// just above or left of the view still covers its edge).
constexpr float cullMarginPixels = 16.f;
// Sixteen tiles of the shipped 32-pixel tileset: a 1280 x 720 view meets about a dozen chunks.
constexpr float baseChunkPixels = 512.f;
// However far apart the tiles of a layer lie, its chunk grid has at most this many chunks a side.
constexpr int maxChunksPerSide = 1024;

// Appends a tile as the two triangles a sprite is drawn as, with the corners, texture coordinates
// and colour sf::Sprite gives its four vertices, `place` putting each corner in the world as the
// sprite's transform does (the graphics library does that on the processor for shapes of up to
// four vertices): the same numbers reach the driver, so the same pixels come out, flips and turns included, and
// neighbouring tiles share their edges exactly, so no seam opens at any camera position.
template <typename Place>
void appendPiece(std::vector<sf::Vertex>& vertices, const sf::Sprite& look, const Place& place)
{
    const sf::FloatRect box = look.getLocalBounds();
    const sf::IntRect rect = look.getTextureRect();
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Color colour = look.getColor();
    const sf::Vertex topLeft(place(0.f, 0.f), colour, {left, top});
    const sf::Vertex bottomLeft(place(0.f, box.height), colour, {left, bottom});
    const sf::Vertex topRight(place(box.width, 0.f), colour, {right, top});
    const sf::Vertex bottomRight(place(box.width, box.height), colour, {right, bottom});
    // A sprite is a strip of four; its second triangle is (topRight, bottomLeft, bottomRight).
    vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

} // namespace

bool LayerCP::sameLook(const sf::Sprite& a, const sf::Sprite& b)
{
    return a.getTexture() == b.getTexture() && a.getTextureRect() == b.getTextureRect() &&
           a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation() && a.getScale() == b.getScale() &&
           a.getColor() == b.getColor();
}

LayerCP::LayerCP(int drawLayer, const std::vector<std::shared_ptr<sf::Sprite>>& layerTiles,
                 std::weak_ptr<GameObject> ownerObject, std::string name, std::weak_ptr<sf::RenderWindow> target)
    : RenderCP(drawLayer, std::move(ownerObject), std::move(name), std::move(target))
{
    for (const auto& tile : layerTiles)
        addTile(*tile);
}

std::uint32_t LayerCP::addLook(const sf::Sprite& look)
{
    for (std::size_t known = 0; known < looks.size(); ++known)
        if (sameLook(looks[known], look))
            return static_cast<std::uint32_t>(known);
    looks.push_back(look);
    looks.back().setPosition(0.f, 0.f);
    lookOnlyMoved.push_back(look.getOrigin() == sf::Vector2f() && look.getRotation() == 0.f &&
                            look.getScale() == sf::Vector2f(1.f, 1.f));
    return static_cast<std::uint32_t>(looks.size() - 1);
}

void LayerCP::addTile(const sf::Vector2f& corner, std::uint32_t look) { tiles.push_back({corner, look}); }

void LayerCP::addTile(const sf::Sprite& sprite) { addTile(sprite.getPosition(), addLook(sprite)); }

sf::Sprite LayerCP::tileSprite(std::size_t tile) const
{
    sf::Sprite sprite = looks[tiles[tile].look];
    sprite.setPosition(tiles[tile].corner);
    return sprite;
}

void LayerCP::appendTile(std::vector<sf::Vertex>& vertices, const Tile& tile) const
{
    if (lookOnlyMoved[tile.look]) {
        // A sprite that is only moved is placed by its transform as point + corner: the same sums.
        const sf::Vector2f corner = tile.corner;
        appendPiece(vertices, looks[tile.look],
                    [corner](float x, float y) { return sf::Vector2f(x + corner.x, y + corner.y); });
        return;
    }
    const sf::Sprite sprite = tileSprite(static_cast<std::size_t>(&tile - tiles.data()));
    const sf::Transform& place = sprite.getTransform();
    appendPiece(vertices, sprite, [&place](float x, float y) { return place.transformPoint(x, y); });
}

LayerCP::CullArea LayerCP::cullArea(const sf::View& view, const sf::Vector2f& tileExtent)
{
    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    return {centre.x - size.x * 0.5f - cullMarginPixels - tileExtent.x,
            centre.y - size.y * 0.5f - cullMarginPixels - tileExtent.y, centre.x + size.x * 0.5f + cullMarginPixels,
            centre.y + size.y * 0.5f + cullMarginPixels};
}

bool LayerCP::CullArea::contains(const sf::Vector2f& corner) const
{
    return corner.x >= left && corner.x <= right && corner.y >= top && corner.y <= bottom;
}

sf::Vector2f LayerCP::tileExtent(std::size_t tile) const
{
    const sf::FloatRect box = lookOf(tile).getGlobalBounds();
    return {box.width, box.height};
}

bool LayerCP::isVisible(const sf::Vector2f& corner, const sf::Vector2f& extent, const sf::View& view)
{
    return cullArea(view, extent).contains(corner);
}

void LayerCP::draw()
{
    if (window)
        drawTo(*window);
}

int LayerCP::chunkIndex(float at, float origin, int count) const
{
    // Clamped while still a float, so a corner far outside the grid cannot overflow the conversion.
    const float index = std::floor((at - origin) / chunkPixels);
    return static_cast<int>(std::clamp(index, 0.f, static_cast<float>(count - 1)));
}

void LayerCP::buildChunks()
{
    chunks.clear();
    chunkColumns = chunkRows = 0;
    largestTile = sf::Vector2f();
    chunked = true;
    chunkedTiles = tiles.size();

    // A tile without a texture draws nothing, and one whose corner is not a number is never in
    // view: neither goes into a chunk.
    auto drawable = [this](const Tile& tile) {
        return looks[tile.look].getTexture() && !std::isnan(tile.corner.x) && !std::isnan(tile.corner.y);
    };
    bool any = false;
    sf::Vector2f low, high;
    for (const auto& tile : tiles) {
        if (!drawable(tile))
            continue;
        const sf::Vector2f corner = tile.corner;
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
            continue;
        const sf::FloatRect box = looks[tile.look].getGlobalBounds();
        largestTile = sf::Vector2f(std::max(largestTile.x, box.width), std::max(largestTile.y, box.height));
        low = any ? sf::Vector2f(std::min(low.x, corner.x), std::min(low.y, corner.y)) : corner;
        high = any ? sf::Vector2f(std::max(high.x, corner.x), std::max(high.y, corner.y)) : corner;
        any = true;
    }
    if (!any)
        return;
    chunkOrigin = low;
    const float extent = std::max(high.x - low.x, high.y - low.y);
    chunkPixels = std::max(baseChunkPixels, extent / static_cast<float>(maxChunksPerSide));
    chunkColumns = std::clamp(static_cast<int>((high.x - low.x) / chunkPixels) + 1, 1, maxChunksPerSide);
    chunkRows = std::clamp(static_cast<int>((high.y - low.y) / chunkPixels) + 1, 1, maxChunksPerSide);
    chunks.resize(static_cast<std::size_t>(chunkColumns) * static_cast<std::size_t>(chunkRows));

    std::vector<bool> filled(chunks.size(), false);
    for (const auto& tile : tiles) {
        if (!drawable(tile))
            continue;
        const sf::Vector2f corner = tile.corner;
        const std::size_t index = static_cast<std::size_t>(chunkIndex(corner.y, chunkOrigin.y, chunkRows)) *
                                      static_cast<std::size_t>(chunkColumns) +
                                  static_cast<std::size_t>(chunkIndex(corner.x, chunkOrigin.x, chunkColumns));
        Chunk& chunk = chunks[index];
        chunk.low =
            filled[index] ? sf::Vector2f(std::min(chunk.low.x, corner.x), std::min(chunk.low.y, corner.y)) : corner;
        chunk.high =
            filled[index] ? sf::Vector2f(std::max(chunk.high.x, corner.x), std::max(chunk.high.y, corner.y)) : corner;
        filled[index] = true;
        const sf::Texture* texture = looks[tile.look].getTexture();
        auto part = std::find_if(chunk.parts.begin(), chunk.parts.end(),
                                 [&](const ChunkPart& candidate) { return candidate.texture == texture; });
        if (part == chunk.parts.end()) {
            chunk.parts.emplace_back();
            part = chunk.parts.end() - 1;
            part->texture = texture;
        }
        part->tiles.push_back(static_cast<std::uint32_t>(&tile - tiles.data()));
    }
}

std::vector<sf::Vertex>& LayerCP::batchFor(const sf::Texture* texture, std::size_t& used)
{
    // Nearly always a layer has a single texture, and the search ends at the first batch.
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
    return batches[batch].vertices;
}

void LayerCP::drawTo(sf::RenderTarget& target)
{
    if (!partOfGround)
        drawTiles(target);
}

void LayerCP::drawTiles(sf::RenderTarget& target)
{
    if (!chunked || chunkedTiles != tiles.size())
        buildChunks();
    const CullArea area = cullArea(target.getView(), largestTile);
    std::size_t used = 0;
    const bool comparable =
        !std::isnan(area.left) && !std::isnan(area.right) && !std::isnan(area.top) && !std::isnan(area.bottom);
    if (!chunks.empty() && comparable) {
        const int firstColumn = chunkIndex(area.left, chunkOrigin.x, chunkColumns);
        const int lastColumn = chunkIndex(area.right, chunkOrigin.x, chunkColumns);
        const int firstRow = chunkIndex(area.top, chunkOrigin.y, chunkRows);
        const int lastRow = chunkIndex(area.bottom, chunkOrigin.y, chunkRows);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const Chunk& chunk = chunks[static_cast<std::size_t>(row) * static_cast<std::size_t>(chunkColumns) +
                                            static_cast<std::size_t>(column)];
                if (chunk.parts.empty())
                    continue;
                // A chunk wholly inside takes all its tiles; one on the edge is culled tile by tile.
                const bool whole = area.contains(chunk.low) && area.contains(chunk.high);
                for (const ChunkPart& part : chunk.parts) {
                    std::vector<sf::Vertex>& vertices = batchFor(part.texture, used);
                    for (std::uint32_t t : part.tiles) {
                        const Tile& tile = tiles[t];
                        if (whole || area.contains(tile.corner))
                            appendTile(vertices, tile);
                    }
                }
            }
    }
    submitBatches(target, used);
}

void LayerCP::drawSome(sf::RenderTarget& target, const std::vector<std::uint32_t>& some)
{
    std::size_t used = 0;
    for (std::uint32_t t : some) {
        const Tile& tile = tiles[t];
        if (const sf::Texture* texture = looks[tile.look].getTexture())
            appendTile(batchFor(texture, used), tile);
    }
    submitBatches(target, used);
}

void LayerCP::submitBatches(sf::RenderTarget& target, std::size_t used)
{
    // Tiles of a layer never overlap, so drawing them texture by texture and chunk by chunk
    // changes no pixel.
    for (std::size_t batch = 0; batch < used; ++batch) {
        const auto& vertices = batches[batch].vertices;
        submit(target, vertices.data(), vertices.size(), sf::Triangles, sf::RenderStates(batches[batch].texture));
    }
}

void LayerCP::drawEachTile(sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    for (std::size_t tile = 0; tile < tiles.size(); ++tile)
        if (isVisible(tiles[tile].corner, tileExtent(tile), view))
            submit(target, tileSprite(tile));
}
