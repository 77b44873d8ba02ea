/*
 * Repacks a tileset image into an atlas where each tile sits in its own cell, ringed by copies of
 * its edge pixels. build counts the whole tiles along each axis with tilesAlong, sizes the atlas
 * so those tiles wrap into rows no wider than maxSide, then copies each tile's rows into its cell,
 * widening every row sideways before copying the finished top and bottom rows outward. tileRect
 * reverses that layout using only the atlas width and tile size, so it depends on the same cell
 * size and row-major order as build.
 */
#include "level/TileAtlas.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// RGBA, one byte per channel, the layout that sf::Image::getPixelsPtr returns and
// sf::Image::create takes.
constexpr std::size_t bytesPerPixel = 4;

// Whole tiles along one side of the sheet.
unsigned int tilesAlong(unsigned int side, unsigned int tile, unsigned int margin, unsigned int spacing)
{
    // Worked in 64 bits so 2 * margin cannot wrap; a margin that eats the whole side leaves
    // nothing usable.
    const unsigned long long usable = side >= 2ull * margin ? side - 2ull * margin : 0;
    if (tile == 0 || usable < tile)
        return 0;
    // n tiles need n * tile + (n - 1) * spacing pixels. Example: side 100, tile 16, margin 2,
    // spacing 1 gives usable 96 and (96 + 1) / 17 = 5 tiles (84 pixels), where 6 would need 101.
    return static_cast<unsigned int>((usable + spacing) / (static_cast<unsigned long long>(tile) + spacing));
}

} // namespace

sf::Image TileAtlas::build(const sf::Image& sheet, const sf::Vector2u& tileSize, unsigned int margin,
                           unsigned int spacing, unsigned int maxSide)
{
    const sf::Vector2u sheetSize = sheet.getSize();
    const unsigned int columns = tilesAlong(sheetSize.x, tileSize.x, margin, spacing);
    const unsigned int rows = tilesAlong(sheetSize.y, tileSize.y, margin, spacing);
    const unsigned int cellWidth = tileSize.x + 2 * frame;
    const unsigned int cellHeight = tileSize.y + 2 * frame;
    // Wraps the tiles into rows that fit within maxSide: 16-pixel tiles make 18-pixel cells, so a
    // maxSide of 4096 allows 227 per row. A result of zero means a single cell is already wider
    // than maxSide, and the empty image is returned.
    const unsigned int atlasColumns = std::min(columns, maxSide / cellWidth);
    sf::Image atlas;
    if (columns == 0 || rows == 0 || atlasColumns == 0)
        return atlas;
    const std::size_t count = static_cast<std::size_t>(columns) * rows;
    // Rows round up: 30 tiles at 8 per row need (30 + 7) / 8 = 4 rows, with the last row holding 6
    // cells.
    const std::size_t atlasRows = (count + atlasColumns - 1) / atlasColumns;
    const std::size_t width = static_cast<std::size_t>(atlasColumns) * cellWidth;
    const std::size_t height = atlasRows * cellHeight;
    // Zero-filled, so the unused cells at the end of the last row stay fully transparent.
    std::vector<sf::Uint8> pixels(width * height * bytesPerPixel, 0);
    const sf::Uint8* source = sheet.getPixelsPtr();
    const std::size_t sourceStride = static_cast<std::size_t>(sheetSize.x) * bytesPerPixel;
    const std::size_t stride = width * bytesPerPixel;
    const std::size_t tileBytes = static_cast<std::size_t>(tileSize.x) * bytesPerPixel;

    for (std::size_t index = 0; index < count; ++index) {
        // Source positions follow the sheet's grid and target positions follow the atlas grid, so
        // a tile's row and column usually differ between the two while its index stays the same.
        const std::size_t fromX = margin + (index % columns) * (tileSize.x + spacing);
        const std::size_t fromY = margin + (index / columns) * (tileSize.y + spacing);
        const std::size_t cellX = (index % atlasColumns) * cellWidth;
        const std::size_t cellY = (index / atlasColumns) * cellHeight;
        // The tile's rows, each with its first and last pixel repeated outward.
        for (std::size_t y = 0; y < tileSize.y; ++y) {
            // The tile's first row starts frame rows and frame pixels into its cell.
            sf::Uint8* row = pixels.data() + (cellY + frame + y) * stride + cellX * bytesPerPixel;
            const sf::Uint8* from = source + (fromY + y) * sourceStride + fromX * bytesPerPixel;
            std::memcpy(row + frame * bytesPerPixel, from, tileBytes);
            for (unsigned int f = 0; f < frame; ++f) {
                std::memcpy(row + f * bytesPerPixel, from, bytesPerPixel);
                std::memcpy(row + (frame + tileSize.x + f) * bytesPerPixel, from + tileBytes - bytesPerPixel,
                            bytesPerPixel);
            }
        }
        // Then the first and last rows, frame and all, repeated upward and downward.
        const std::size_t cellBytes = static_cast<std::size_t>(cellWidth) * bytesPerPixel;
        // These rows already carry their side pixels, so copying them outward also fills the
        // frame's corners with the tile's corner pixels.
        sf::Uint8* first = pixels.data() + (cellY + frame) * stride + cellX * bytesPerPixel;
        sf::Uint8* last = pixels.data() + (cellY + frame + tileSize.y - 1) * stride + cellX * bytesPerPixel;
        for (unsigned int f = 0; f < frame; ++f) {
            std::memcpy(pixels.data() + (cellY + f) * stride + cellX * bytesPerPixel, first, cellBytes);
            std::memcpy(pixels.data() + (cellY + frame + tileSize.y + f) * stride + cellX * bytesPerPixel, last,
                        cellBytes);
        }
    }
    atlas.create(static_cast<unsigned int>(width), static_cast<unsigned int>(height), pixels.data());
    return atlas;
}

sf::IntRect TileAtlas::tileRect(unsigned int atlasWidth, const sf::Vector2u& tileSize, long long index)
{
    // Uses the same cell width as build, so for an atlas that build produced this equals its
    // atlasColumns. Example: a 144-pixel atlas of 16-pixel tiles has 8 columns, and index 10 gives
    // left (10 % 8) * 18 + 1 = 37 and top (10 / 8) * 18 + 1 = 19.
    const long long columns = atlasWidth / (tileSize.x + 2 * frame);
    if (columns == 0 || index < 0)
        return {};
    const long long left = (index % columns) * (tileSize.x + 2 * frame) + frame;
    const long long top = (index / columns) * (tileSize.y + 2 * frame) + frame;
    // Clamped to INT32_MAX so a huge index gives a far-away rect instead of wrapping to a negative
    // position.
    return sf::IntRect(static_cast<int>(std::min<long long>(left, INT32_MAX)),
                       static_cast<int>(std::min<long long>(top, INT32_MAX)), static_cast<int>(tileSize.x),
                       static_cast<int>(tileSize.y));
}
