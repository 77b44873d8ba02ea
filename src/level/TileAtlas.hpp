#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// A tileset's picture laid out again for drawing at any zoom. Each tile gets a cell of its own,
// framed by a copy of its edge pixels one pixel wide: at a fractional zoom or camera position the
// rasterizer may read a texel just past a tile's edge, and that texel is then the tile's own
// colour, never the tileset's margin or spacing nor the next tile. Tiles keep Tiled's numbering.
class TileAtlas {
public:
    static constexpr unsigned int frame = 1; // pixels around each tile

    // The tiles of `sheet` as Tiled cuts them (margin around, spacing between, whole tiles only),
    // in cells of tileSize + 2 * frame, at most maxSide pixels wide. An empty image when the sheet
    // holds no whole tile.
    static sf::Image build(const sf::Image& sheet, const sf::Vector2u& tileSize, unsigned int margin,
                           unsigned int spacing, unsigned int maxSide);
    // Where tile `index` lies in an atlas `atlasWidth` pixels wide; empty when the atlas has no column.
    static sf::IntRect tileRect(unsigned int atlasWidth, const sf::Vector2u& tileSize, long long index);
};
