// A tileset with a margin and spacing between its tiles, in a colour no tile has, must never show
// that colour: not in the atlas the level draws from, and not on screen at fractional zooms and
// camera positions, where a texel just past a tile's edge is read.
#include "support/LevelHarness.hpp"

#include "level/TileAtlas.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr unsigned int tileSide = 16;
constexpr unsigned int margin = 1;
constexpr unsigned int spacing = 1;
constexpr unsigned int sheetColumns = 4;
constexpr unsigned int sheetRows = 2;
const sf::Color spacingColour(0, 255, 255);

// Tile i is a colour of its own, its edge pixels darker, so edges and frames can be told apart.
sf::Color tileColour(unsigned int index, bool edge)
{
    const auto channel = [&](unsigned int v) { return static_cast<sf::Uint8>(edge ? v / 2 : v); };
    return sf::Color(channel(40 + 25 * index), channel(200 - 20 * index), channel(60 + 10 * index));
}

sf::Image paddedSheet()
{
    sf::Image sheet;
    sheet.create(2 * margin + sheetColumns * tileSide + (sheetColumns - 1) * spacing,
                 2 * margin + sheetRows * tileSide + (sheetRows - 1) * spacing, spacingColour);
    for (unsigned int index = 0; index < sheetColumns * sheetRows; ++index) {
        const unsigned int left = margin + (index % sheetColumns) * (tileSide + spacing);
        const unsigned int top = margin + (index / sheetColumns) * (tileSide + spacing);
        for (unsigned int y = 0; y < tileSide; ++y)
            for (unsigned int x = 0; x < tileSide; ++x) {
                const bool edge = x == 0 || y == 0 || x == tileSide - 1 || y == tileSide - 1;
                sheet.setPixel(left + x, top + y, tileColour(index, edge));
            }
    }
    return sheet;
}

TEST(TileAtlas, EveryTileIsFramedByItsOwnEdgePixels)
{
    const sf::Vector2u tile(tileSide, tileSide);
    struct Case {
        const char* name;
        unsigned int maxSide;
    };
    // The second atlas holds three tiles a row, not the sheet's four: the numbering must hold.
    for (const Case& c : {Case{"as wide as it needs", 4096u}, Case{"narrowed to three cells", 3 * (tileSide + 2)}}) {
        SCOPED_TRACE(c.name);
        const sf::Image atlas = TileAtlas::build(paddedSheet(), tile, margin, spacing, c.maxSide);
        ASSERT_GT(atlas.getSize().x, 0u);
        EXPECT_LE(atlas.getSize().x, c.maxSide);
        for (unsigned int index = 0; index < sheetColumns * sheetRows; ++index) {
            const sf::IntRect rect = TileAtlas::tileRect(atlas.getSize().x, tile, index);
            ASSERT_EQ(rect.width, static_cast<int>(tileSide));
            // Inside, the tile itself; on its frame (corners included), its edge colour.
            for (int y = -1; y <= static_cast<int>(tileSide); ++y)
                for (int x = -1; x <= static_cast<int>(tileSide); ++x) {
                    const bool inside =
                        x > 0 && y > 0 && x < static_cast<int>(tileSide) - 1 && y < static_cast<int>(tileSide) - 1;
                    EXPECT_EQ(atlas.getPixel(static_cast<unsigned int>(rect.left + x),
                                             static_cast<unsigned int>(rect.top + y)),
                              tileColour(index, !inside))
                        << "tile " << index << " at (" << x << ", " << y << ")";
                }
        }
    }
    EXPECT_EQ(TileAtlas::build(paddedSheet(), {200, 200}, margin, spacing, 4096).getSize().x, 0u)
        << "a sheet smaller than one tile holds none";
}

// A map saved as Tiled saves it (TMX) whose one layer fills it with every tile of the padded
// tileset, flips included, drawn at zooms and camera positions that are not whole pixels.
TEST(TileAtlas, APaddedTilesetShowsNoSpacingAtFractionalZoom)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere_padded_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(paddedSheet().saveToFile((folder / "padded.png").string()));
    constexpr int mapSide = 64;
    const unsigned int flips[] = {0u, 0x80000000u, 0x40000000u, 0x20000000u};
    std::string csv;
    for (int cell = 0; cell < mapSide * mapSide; ++cell) {
        const unsigned int id = 1 + static_cast<unsigned int>(cell) % (sheetColumns * sheetRows);
        csv += std::to_string(id | flips[cell / 7 % 4]) + (cell + 1 < mapSide * mapSide ? "," : "");
    }
    const sf::Vector2u sheetSize = paddedSheet().getSize();
    std::ofstream(folder / "padded.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="64" height="64" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="padded" tilewidth="16" tileheight="16" spacing="1" margin="1" tilecount="8" columns="4">
  <image source="padded.png" width=")" << sheetSize.x
                                         << R"(" height=")" << sheetSize.y << R"("/>
 </tileset>
 <layer id="1" name="Floor" width="64" height="64">
  <properties><property name="LayerNr" type="int" value="0"/></properties>
  <data encoding="csv">)" << csv << R"(</data>
 </layer>
</map>)";

    LevelHarness::Options options;
    options.assetRoot = folder;
    options.mapFile = "padded.tmx";
    LevelHarness harness(options);
    const auto layers = harness.find("Map")->getComponents<LayerCP>();
    ASSERT_EQ(layers.size(), 1u);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1280, 720));
    const float world = static_cast<float>(mapSide * tileSide);
    unsigned int spacingPixels = 0;
    unsigned int drawnPixels = 0;
    for (const float zoom : {1.37f, 1.9f, 2.5f, 3.1f})
        for (float step = 0.f; step < 1.f; step += 0.2f) {
            // A view inside the map, so every pixel shows a tile.
            const sf::Vector2f size(1280.f / zoom, 720.f / zoom);
            const sf::Vector2f centre(std::min(world / 2.f, size.x / 2.f + 3.3f * step + 1.f),
                                      std::min(world / 2.f, size.y / 2.f + 1.7f * step + 1.f));
            target.setView(sf::View(centre, size));
            target.clear(sf::Color::Black);
            layers[0]->drawTiles(target);
            target.display();
            const sf::Image image = target.getTexture().copyToImage();
            for (unsigned int y = 0; y < 720; ++y)
                for (unsigned int x = 0; x < 1280; ++x) {
                    spacingPixels += image.getPixel(x, y) == spacingColour;
                    drawnPixels += image.getPixel(x, y) != sf::Color::Black;
                }
        }
    EXPECT_GT(drawnPixels, 0u);
    EXPECT_EQ(spacingPixels, 0u);
    std::filesystem::remove_all(folder);
}

} // namespace
