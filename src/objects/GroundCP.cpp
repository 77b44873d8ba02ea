#include "objects/GroundCP.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Tiles are culled by their top-left corner only, with this margin around the view (as LayerCP).
constexpr float cullMarginPixels = 16.f;
// Composed chunks kept at most (each a texture of 512 x 512 pixels with the shipped tiles, a
// megabyte): two views' worth and more, so walking back and forth composes nothing again.
constexpr std::size_t maxComposedChunks = 32;
constexpr sf::Uint8 opaqueAlpha = 255;

} // namespace

GroundCP::GroundCP(int drawLayer, std::vector<std::shared_ptr<LayerCP>> groundLayers, const sf::Vector2f& cellSize,
                   const sf::Vector2f& gridOrigin, std::weak_ptr<GameObject> ownerObject, std::string name,
                   std::weak_ptr<sf::RenderWindow> target)
    : RenderCP(drawLayer, std::move(ownerObject), std::move(name), std::move(target)), layers(std::move(groundLayers)),
      cell(cellSize), origin(gridOrigin)
{
    for (const auto& ground : layers)
        ground->partOfGround = true;
}

sf::Vector2f GroundCP::cornerOf(int column, int row) const
{
    return {cell.x * static_cast<float>(column) + origin.x, static_cast<float>(row) * cell.y + origin.y};
}

std::size_t GroundCP::chunkCount() const
{
    return static_cast<std::size_t>(std::count_if(chunks.begin(), chunks.end(), [](const Chunk& chunk) {
        return std::any_of(chunk.tiles.begin(), chunk.tiles.end(), [](const auto& tiles) { return !tiles.empty(); });
    }));
}

std::size_t GroundCP::opaqueCount() const
{
    return static_cast<std::size_t>(std::count_if(composed.begin(), composed.end(), [this](std::size_t index) {
        return chunks[index].picture == Picture::opaque;
    }));
}

std::size_t GroundCP::tileByTileCount() const
{
    return static_cast<std::size_t>(std::count_if(composed.begin(), composed.end(), [this](std::size_t index) {
        return chunks[index].picture == Picture::blended;
    }));
}

void GroundCP::sortTiles()
{
    composed.clear();
    chunks.clear();
    columns = rows = chunkColumns = chunkRows = 0;
    sorted = true;
    layerTileCounts.clear();
    for (const auto& ground : layers)
        layerTileCounts.push_back(ground->tiles.size());
    if (!(cell.x >= 1.f && cell.y >= 1.f))
        return;

    // Every tile must sit on its cell's corner exactly, for the chunks' quads to meet the tiles'
    // edges; a layer that does not is left to draw itself.
    const auto cellOf = [this](const sf::Vector2f& corner, int& column, int& row) {
        const float across = std::round((corner.x - origin.x) / cell.x);
        const float down = std::round((corner.y - origin.y) / cell.y);
        if (!(across >= 0.f && down >= 0.f && across < 1e6f && down < 1e6f))
            return false;
        column = static_cast<int>(across);
        row = static_cast<int>(down);
        return cornerOf(column, row) == corner;
    };
    int column = 0;
    int row = 0;
    for (const auto& ground : layers)
        for (const auto& tile : ground->tiles) {
            if (!cellOf(tile.corner, column, row)) {
                columns = rows = 0;
                return;
            }
            columns = std::max(columns, column + 1);
            rows = std::max(rows, row + 1);
        }
    chunkColumns = (columns + chunkCells - 1) / chunkCells;
    chunkRows = (rows + chunkCells - 1) / chunkCells;
    chunks.resize(static_cast<std::size_t>(chunkColumns) * static_cast<std::size_t>(chunkRows));
    for (auto& chunk : chunks)
        chunk.tiles.resize(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const auto& tiles = layers[l]->tiles;
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            cellOf(tiles[t].corner, column, row);
            const std::size_t chunk =
                static_cast<std::size_t>(row / chunkCells) * static_cast<std::size_t>(chunkColumns) +
                static_cast<std::size_t>(column / chunkCells);
            chunks[chunk].tiles[l].push_back(static_cast<std::uint32_t>(t));
            chunks[chunk].occupied.set(static_cast<std::size_t>((row % chunkCells) * chunkCells + column % chunkCells));
        }
    }
}

void GroundCP::cellRange(float low, float high, bool across, int& first, int& last) const
{
    const float size = across ? cell.x : cell.y;
    const float start = across ? origin.x : origin.y;
    const int count = across ? columns : rows;
    const auto corner = [&](int at) { return across ? cornerOf(at, 0).x : cornerOf(0, at).y; };
    first = 0;
    last = -1;
    if (std::isnan(low) || std::isnan(high) || count == 0)
        return;
    // An estimate, then the corners themselves decide, as the layers' culling would.
    const float lowCell = std::clamp(std::ceil((low - start) / size), -1.f, static_cast<float>(count));
    const float highCell = std::clamp(std::floor((high - start) / size), -1.f, static_cast<float>(count));
    first = std::max(0, static_cast<int>(lowCell) - 1);
    while (first < count && corner(first) < low)
        ++first;
    last = std::min(count - 1, static_cast<int>(highCell) + 1);
    while (last >= 0 && corner(last) > high)
        --last;
}

void GroundCP::draw()
{
    if (window)
        drawTo(*window);
}

void GroundCP::sortIfChanged()
{
    bool changed = !sorted || layerTileCounts.size() != layers.size();
    for (std::size_t l = 0; !changed && l < layers.size(); ++l)
        changed = layerTileCounts[l] != layers[l]->tiles.size();
    if (changed)
        sortTiles();
}

bool GroundCP::sameTiles(std::size_t index, const GroundCP& previous) const
{
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const auto& here = chunks[index].tiles[l];
        const auto& there = previous.chunks[index].tiles[l];
        if (here.size() != there.size())
            return false;
        const LayerCP& now = *layers[l];
        const LayerCP& before = *previous.layers[l];
        for (std::size_t t = 0; t < here.size(); ++t)
            if (!(now.tiles[here[t]].corner == before.tiles[there[t]].corner) ||
                !LayerCP::sameLook(now.lookOf(here[t]), before.lookOf(there[t])))
                return false;
    }
    return true;
}

void GroundCP::takePicturesFrom(GroundCP& previous)
{
    sortIfChanged();
    previous.sortIfChanged();
    if (previous.cell != cell || previous.origin != origin || previous.columns != columns || previous.rows != rows ||
        previous.layers.size() != layers.size() || chunks.size() != previous.chunks.size())
        return;
    // In the previous ground's order of use, so the least recently drawn still go first.
    for (std::size_t index : previous.composed) {
        if (!sameTiles(index, previous))
            continue;
        Chunk& chunk = chunks[index];
        Chunk& old = previous.chunks[index];
        chunk.picture = old.picture;
        chunk.texture = std::move(old.texture);
        composed.push_back(index);
        chunk.use = std::prev(composed.end());
    }
}

void GroundCP::drawTo(sf::RenderTarget& target)
{
    sortIfChanged();
    if (chunks.empty()) {
        for (const auto& ground : layers)
            ground->drawTiles(target);
        return;
    }

    const sf::View& view = target.getView();
    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    // A cell is in view when any of it is, as the layers cull a tile by its whole box.
    const float viewLeft = centre.x - size.x * 0.5f - cullMarginPixels - cell.x;
    const float viewRight = centre.x + size.x * 0.5f + cullMarginPixels;
    const float viewTop = centre.y - size.y * 0.5f - cullMarginPixels - cell.y;
    const float viewBottom = centre.y + size.y * 0.5f + cullMarginPixels;
    int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    cellRange(viewLeft, viewRight, true, firstColumn, lastColumn);
    cellRange(viewTop, viewBottom, false, firstRow, lastRow);
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;

    std::size_t drawn = 0;
    std::vector<std::uint32_t> visible;
    for (int chunkRow = firstRow / chunkCells; chunkRow <= lastRow / chunkCells; ++chunkRow)
        for (int chunkColumn = firstColumn / chunkCells; chunkColumn <= lastColumn / chunkCells; ++chunkColumn) {
            const std::size_t index = static_cast<std::size_t>(chunkRow) * static_cast<std::size_t>(chunkColumns) +
                                      static_cast<std::size_t>(chunkColumn);
            Chunk& chunk = chunks[index];
            if (std::all_of(chunk.tiles.begin(), chunk.tiles.end(), [](const auto& tiles) { return tiles.empty(); }))
                continue;
            if (chunk.picture == Picture::unknown)
                compose(index);
            else
                composed.splice(composed.begin(), composed, chunk.use);
            ++drawn;
            // The cells of this chunk in view.
            const int c0 = std::max(firstColumn, chunkColumn * chunkCells);
            const int c1 = std::min(lastColumn, chunkColumn * chunkCells + chunkCells - 1);
            const int r0 = std::max(firstRow, chunkRow * chunkCells);
            const int r1 = std::min(lastRow, chunkRow * chunkCells + chunkCells - 1);
            if (chunk.picture == Picture::blended) {
                for (std::size_t l = 0; l < layers.size(); ++l) {
                    visible.clear();
                    for (std::uint32_t t : chunk.tiles[l])
                        if (LayerCP::isVisible(layers[l]->tiles[t].corner, layers[l]->tileExtent(t), view))
                            visible.push_back(t);
                    layers[l]->drawSome(target, visible);
                }
                continue;
            }
            // One square per cell in view with a tile, placed exactly as the cell's tiles are and
            // reading the chunk's picture at the same places within the cell as a tile reads its
            // tileset: the same numbers reach the rasterizer, so a pixel centre that falls right on
            // a texel's edge picks the same texel.
            quad.clear();
            const sf::Color white = sf::Color::White;
            for (int row = r0; row <= r1; ++row)
                for (int column = c0; column <= c1; ++column) {
                    const int local = (row - chunkRow * chunkCells) * chunkCells + (column - chunkColumn * chunkCells);
                    if (!chunk.occupied[static_cast<std::size_t>(local)])
                        continue;
                    const sf::Vector2f c = cornerOf(column, row);
                    const float left = static_cast<float>(column - chunkColumn * chunkCells) * cell.x;
                    const float top = static_cast<float>(row - chunkRow * chunkCells) * cell.y;
                    const float right = left + cell.x;
                    const float bottom = top + cell.y;
                    const sf::Vertex topLeft(sf::Vector2f(0.f + c.x, 0.f + c.y), white, {left, top});
                    const sf::Vertex bottomLeft(sf::Vector2f(0.f + c.x, cell.y + c.y), white, {left, bottom});
                    const sf::Vertex topRight(sf::Vector2f(cell.x + c.x, 0.f + c.y), white, {right, top});
                    const sf::Vertex bottomRight(sf::Vector2f(cell.x + c.x, cell.y + c.y), white, {right, bottom});
                    quad.insert(quad.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
                }
            sf::RenderStates states(chunk.texture.get());
            // Opaque ground needs no blending: each pixel is written once, never read.
            if (chunk.picture == Picture::opaque)
                states.blendMode = sf::BlendNone;
            submit(target, quad.data(), quad.size(), sf::Triangles, states);
        }

    while (composed.size() > std::max(maxComposedChunks, drawn))
        forget(composed.back());
}

void GroundCP::forget(std::size_t index)
{
    Chunk& chunk = chunks[index];
    if (chunk.picture == Picture::unknown)
        return;
    composed.erase(chunk.use);
    chunk.texture.reset();
    chunk.picture = Picture::unknown;
}

void GroundCP::recompose(const std::vector<std::pair<int, int>>& cells)
{
    for (const auto& [column, row] : cells)
        if (column >= 0 && column < columns && row >= 0 && row < rows)
            forget(static_cast<std::size_t>(row / chunkCells) * static_cast<std::size_t>(chunkColumns) +
                   static_cast<std::size_t>(column / chunkCells));
}

// The chunk's tiles drawn layer by layer into a clear picture, exactly as they would be drawn on
// the screen: where a pixel's lowest drawn tile pixel is opaque, everything above it blends just
// as on the screen, and the picture holds the very colour the screen would. A pixel that only
// half see-through tiles cover would hold another colour than the screen's; such chunks are not
// kept as pictures.
void GroundCP::compose(std::size_t index)
{
    Chunk& chunk = chunks[index];
    const unsigned int width = static_cast<unsigned int>(cell.x) * chunkCells;
    const unsigned int height = static_cast<unsigned int>(cell.y) * chunkCells;
    if (!composer) {
        composer = std::make_unique<sf::RenderTexture>();
        if (!composer->create(width, height)) {
            composer.reset();
            chunk.picture = Picture::blended;
            composed.push_front(index);
            chunk.use = composed.begin();
            return;
        }
    }
    const int chunkColumn = static_cast<int>(index % static_cast<std::size_t>(chunkColumns));
    const int chunkRow = static_cast<int>(index / static_cast<std::size_t>(chunkColumns));
    const sf::Vector2f corner = cornerOf(chunkColumn * chunkCells, chunkRow * chunkCells);
    composer->setView(
        sf::View(sf::FloatRect(corner.x, corner.y, static_cast<float>(width), static_cast<float>(height))));
    composer->clear(sf::Color::Transparent);
    for (std::size_t l = 0; l < layers.size(); ++l)
        layers[l]->drawSome(*composer, chunk.tiles[l]);
    composer->display();
    const sf::Image image = composer->getTexture().copyToImage();
    ++composedSoFar;

    // Only the cells of the map count: a chunk on the map's edge is partly outside it.
    const unsigned int usedWidth = static_cast<unsigned int>(std::min(chunkCells, columns - chunkColumn * chunkCells)) *
                                   static_cast<unsigned int>(cell.x);
    const unsigned int usedHeight = static_cast<unsigned int>(std::min(chunkCells, rows - chunkRow * chunkCells)) *
                                    static_cast<unsigned int>(cell.y);
    bool opaque = true;
    bool halfSeen = false;
    const sf::Uint8* pixels = image.getPixelsPtr();
    for (unsigned int y = 0; y < usedHeight && !halfSeen; ++y)
        for (unsigned int x = 0; x < usedWidth; ++x) {
            const sf::Uint8 alpha = pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
            if (alpha != opaqueAlpha) {
                opaque = false;
                if (alpha != 0) {
                    halfSeen = true;
                    break;
                }
            }
        }
    chunk.picture = halfSeen ? Picture::blended : opaque ? Picture::opaque : Picture::withHoles;
    if (!halfSeen) {
        chunk.texture = std::make_unique<sf::Texture>();
        if (!chunk.texture->loadFromImage(image)) {
            chunk.texture.reset();
            chunk.picture = Picture::blended;
        }
    }
    composed.push_front(index);
    chunk.use = composed.begin();
}
