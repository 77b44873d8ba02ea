/*
 * Checks how GameplayState::loadMap turns a Tiled map into one "Map" game object carrying a
 * LayerCP per layer, plus a navigation grid and tileset atlases kept in level.builder. Most tests
 * load loader_grid.tmj, whose layers, tilesets and objects hold deliberate problems. The fixture's
 * load points assetRoot at the fixture folder, loads, and gathers the map object's layer
 * components in order. Tests then read builder fields, layer sprites and ErrCapture lines.
 * LevelBuilder's static helpers are tested on their own: ordering objects, checking properties and
 * placing flipped tiles.
 */
#include "support/TestKinds.hpp"
#include "level/GameplayState.hpp"
#include "level/TileAtlas.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"
#include "support/ErrCapture.hpp"
#include "support/ImageCompare.hpp"
#include "core/Placeholder.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace {

class MapLoaderTest : public ::testing::Test {
protected:
    void load(const std::string& file)
    {
        // File names are resolved against assetRoot, so it must be set before loadMap.
        level.assetRoot = QUILLMERE_FIXTURE_DIR;
        level.loadMap(file, offset);
        ASSERT_FALSE(level.world.list().empty());
        // The map object is the first in the world list. Its layer components are kept in the
        // order getComponents returns them, which the index-based checks depend on.
        for (auto& layer : level.world.list().front()->getComponents<LayerCP>())
            layers.push_back(layer);
    }

    GameplayState level;
    // Added to every tile's position. Tests that need another offset set it before load.
    sf::Vector2f offset{0.f, 0.f};
    std::vector<std::shared_ptr<LayerCP>> layers;
};

TEST_F(MapLoaderTest, EveryLayerBecomesALayerComponentOfTheMapObject)
{
    ErrCapture err;
    load("loader_grid.tmj");
    ASSERT_EQ(level.world.list().size(), 1u);
    EXPECT_EQ(level.world.list()[0]->getId(), "Map");

    struct Expected {
        const char* id;
        int layer;
        std::size_t tiles;
    };
    // Floor has one empty cell; Patch keeps its tile of a usable tileset and the two of the tileset
    // whose picture is missing (shown as placeholders), but not those of no tileset or too narrow a one.
    const Expected expected[] = {
        {"Layer0", 0, 59}, {"Layer2", 2, 2}, {"Layer0", 0, 0}, {"Layer0", 0, 3}, {"Layer7", 7, 0}};
    // Floor is 20 x 3, which is 60 cells, less one empty, giving 59 tiles. Index 1 holds the walls
    // and index 3 holds Patch, as the later tests use them.
    ASSERT_EQ(layers.size(), std::size(expected));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(layers[i]->getId(), expected[i].id) << i;
        EXPECT_EQ(layers[i]->getLayer(), expected[i].layer) << i;
        EXPECT_EQ(layers[i]->tiles.size(), expected[i].tiles) << i;
    }
    EXPECT_EQ(level.builder.tileSize, 32);
}

TEST_F(MapLoaderTest, NavigationGridComesFromTheLastGroundLayerAndTheWallLayers)
{
    ErrCapture err;
    // Blocked cells are (row, column) pairs. For example, 45 / 20 = 2 and 45 % 20 = 5 gives {2,
    // 5}. The grid is given as (rows, columns).
    load("loader_grid.tmj");
    // Index 45 of a 20 wide layer is row 2, column 5: rows first.
    EXPECT_EQ(level.builder.blockedCells, (GameplayState::CellList{{0, 3}, {2, 5}}));
    // "Patch", 10 x 2, is the last layer numbered 0.
    EXPECT_EQ(level.builder.gridSize, GameplayState::GridSize(2, 10));
}

TEST_F(MapLoaderTest, TilesAreCutFromTheirTilesetAndPlacedInTheirCell)
{
    ErrCapture err;
    // A nonzero offset shows that tile positions are the cell corner plus the offset, for example
    // 1000 + 3 * 32 = 1096.
    offset = {1000.f, 2000.f};
    load("loader_grid.tmj");
    const LayerCP& wallLayer = *layers.at(1);
    ASSERT_EQ(wallLayer.tiles.size(), 2u);
    const sf::Sprite walls[] = {wallLayer.tileSprite(0), wallLayer.tileSprite(1)};
    // Id 5 is the tileset's first tile; id 15 is first + 10, in a picture 8 tiles wide: row 1,
    // column 2. The texture is the tileset's atlas, and the piece holds that very tile.
    const sf::Texture& atlas = *level.builder.tilesetTextures.at("test");
    // Both wall sprites draw from the tileset's single atlas texture, not from separate textures.
    EXPECT_EQ(walls[1].getTexture(), &atlas);
    EXPECT_EQ(walls[0].getTextureRect(), TileAtlas::tileRect(atlas.getSize().x, {32, 32}, 0));
    EXPECT_EQ(walls[0].getPosition(), sf::Vector2f(1000.f + 96.f, 2000.f));
    EXPECT_EQ(walls[1].getTextureRect(), TileAtlas::tileRect(atlas.getSize().x, {32, 32}, 10));
    // The second wall is in column 5 and row 2, which is 160 and 64 pixels from the offset.
    EXPECT_EQ(walls[1].getPosition(), sf::Vector2f(1000.f + 160.f, 2000.f + 64.f));
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromFile(std::string(QUILLMERE_FIXTURE_DIR) + "/test_tiles.png"));
    const sf::Image atlasPicture = atlas.copyToImage();
    const sf::IntRect piece = walls[1].getTextureRect();
    // The piece's rectangle comes from the atlas layout while the sheet is read at its plain grid
    // position, column 2 and row 1. So the check holds whatever layout TileAtlas uses.
    for (unsigned int y = 0; y < 32; ++y)
        for (unsigned int x = 0; x < 32; ++x)
            ASSERT_EQ(atlasPicture.getPixel(static_cast<unsigned int>(piece.left) + x,
                                            static_cast<unsigned int>(piece.top) + y),
                      sheet.getPixel(2 * 32 + x, 32 + y))
                << x << ", " << y;
}

TEST_F(MapLoaderTest, ReportsEachProblemOnceAndGoesOn)
{
    ErrCapture err;
    load("loader_grid.tmj");
    const std::string root = std::filesystem::path(QUILLMERE_FIXTURE_DIR).string();
    EXPECT_EQ(err.count("Load tile map with size: 20, 3 and tile size: 32, 32"), 1);
    EXPECT_EQ(err.count("Load layer: Floor with width: 20 and height: 3"), 1);
    EXPECT_EQ(err.count("Load layer: Things with width: 0 and height: 0"), 1);
    // The path in the message is the fixture folder joined with the missing picture's name,
    // printed in quotes.
    EXPECT_EQ(err.count("Could not load texture \"" + root + "/no_such_tiles.png\""), 1);
    EXPECT_EQ(err.count("Layer \"NoNumber\" has no int property \"LayerNr\""), 1);
    // Three unusable ids in Patch (no tileset, too narrow, not loaded), one line.
    EXPECT_EQ(err.count("Layer \"Patch\""), 1);
    // Object problems are reported with id, name, position and layer.
    EXPECT_EQ(err.count("Map object 3 \"nameless\" at (96, 40) in layer \"Things\" has no property \"ObjectGroup\""),
              1);
    EXPECT_EQ(err.count("lowercase"), 0);
    // Three atlases are kept, including the placeholder for the tileset whose picture is missing.
    EXPECT_EQ(level.builder.tilesetTextures.size(), 3u);
}

TEST_F(MapLoaderTest, TilesOfAMissingPictureShowAPlaceholderChecker)
{
    ErrCapture err;
    load("loader_grid.tmj");
    // "absent" is 2 x 2 tiles of 32 pixels: its placeholder holds four tiles, a checker in each.
    const sf::Texture& atlas = *level.builder.tilesetTextures.at("absent");
    const sf::Image picture = atlas.copyToImage();
    for (long long tile = 0; tile < 4; ++tile) {
        const sf::IntRect rect = TileAtlas::tileRect(picture.getSize().x, {32, 32}, tile);
        // The tile's rectangle must lie inside the placeholder picture before its pixels are read.
        ASSERT_LE(static_cast<unsigned int>(rect.top + rect.height), picture.getSize().y) << tile;
        const auto at = [&](int x, int y) {
            return picture.getPixel(static_cast<unsigned int>(rect.left + x), static_cast<unsigned int>(rect.top + y));
        };
        // Each tile starts with a magenta square. The pixel one square width to the right is
        // black, so the checker squares are squarePixels wide.
        EXPECT_EQ(at(0, 0), sf::Color::Magenta) << tile;
        EXPECT_EQ(at(static_cast<int>(placeholder::squarePixels), 0), sf::Color::Black) << tile;
    }
    const LayerCP& patchLayer = *layers.at(3);
    // Patch keeps three tiles. The first two come from "absent".
    ASSERT_EQ(patchLayer.tiles.size(), 3u);
    const sf::Sprite patch[] = {patchLayer.tileSprite(0), patchLayer.tileSprite(1)};
    // Ids 22 and 23 are the first two tiles of "absent".
    EXPECT_EQ(patch[0].getTexture(), &atlas);
    EXPECT_EQ(patch[0].getTextureRect(), TileAtlas::tileRect(picture.getSize().x, {32, 32}, 0));
    EXPECT_EQ(patch[1].getTextureRect(), TileAtlas::tileRect(picture.getSize().x, {32, 32}, 1));
}

// A designer copies the shipped map and its templates into a folder of their own: the tiles are
// found in the game's data, as the characters' sheets are, not shown as placeholders.
TEST_F(MapLoaderTest, AMapCopiedWithOnlyItsTemplatesTakesItsTilesFromTheGamesData)
{
    // The process id in the name keeps parallel runs from sharing the folder. Only game.tmj and
    // its templates are copied, without any textures.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere_copied_map_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path shipped = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "Assets";
    std::filesystem::copy_file(shipped / "game.tmj", folder / "game.tmj");
    std::filesystem::copy(shipped / "templates", folder / "templates", std::filesystem::copy_options::recursive);

    ErrCapture err;
    level.assetRoot = folder;
    level.loadMap("game.tmj", offset);
    EXPECT_EQ(err.count("Could not load texture"), 0) << err.all();
    sf::Image tiles;
    ASSERT_TRUE(tiles.loadFromFile((shipped / "Textures" / "tiles.png").string()));
    ASSERT_EQ(level.builder.tilesetTextures.count("dungeon"), 1u);
    // The expected atlas is built from the shipped tiles.png with the same TileAtlas::build, no
    // margin or spacing, and the largest texture size. A differing share of 0 means
    // pixel-for-pixel equal.
    const sf::Image atlas = TileAtlas::build(tiles, {32, 32}, 0, 0, sf::Texture::getMaximumSize());
    EXPECT_EQ(pictures::differingShare(level.builder.tilesetTextures.at("dungeon")->copyToImage(), atlas), 0.0);
    std::filesystem::remove_all(folder);
}

TEST_F(MapLoaderTest, ObjectGroupMustMatchExactly)
{
    ErrCapture err;
    load("loader_grid.tmj");
    // "player", "Player " and "Decoration" build nothing.
    ASSERT_EQ(level.world.list().size(), 1u);
    EXPECT_EQ(level.world.list()[0]->getId(), "Map");
}

TEST_F(MapLoaderTest, UnreadableMapLeavesAnEmptyMapObjectAndSaysWhy)
{
    ErrCapture err;
    // The preset 7 is still there afterwards, so a map that cannot be read leaves the builder's
    // tile size untouched.
    level.builder.tileSize = 7;
    load("no_such_map.tmj");
    ASSERT_EQ(level.world.list().size(), 1u);
    EXPECT_TRUE(level.world.list()[0]->getAllComponents().empty());
    EXPECT_EQ(level.builder.tileSize, 7);
    // The failed read gives exactly one message, the file-not-found line.
    ASSERT_EQ(err.lines().size(), 1u);
    EXPECT_NE(err.lines()[0].find("no_such_map.tmj\": file not found"), std::string::npos) << err.lines()[0];
}

TEST(MapLoader, FirstPlayerMovesToTheFrontAndTheRestKeepTheirOrder)
{
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Only the first player moves to the front and everything else keeps its relative order.
    // Player2 stays behind Map, a player already at the front stays put, and a list without one is
    // unchanged.
    const Case cases[] = {
        {{"Map", "BoundaryA", "BoundaryB", "Player1", "Spawner1", "Boss1"},
         {"Player1", "Map", "BoundaryA", "BoundaryB", "Spawner1", "Boss1"}},
        {{"Map", "Player1", "Player2"}, {"Player1", "Map", "Player2"}},
        {{"Player1", "Map"}, {"Player1", "Map"}},
        {{"Map", "BoundaryA"}, {"Map", "BoundaryA"}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<GameObject>> objects;
        for (const auto& id : c.before)
            objects.push_back(makeNamedObject(id));
        LevelBuilder::moveFirstPlayerToFront(objects);
        std::vector<std::string> ids;
        for (const auto& object : objects)
            ids.push_back(object->getId());
        EXPECT_EQ(ids, c.after);
    }
}

TEST(MapLoader, HasPropertiesNamesEveryMissingOne)
{
    tiled::Object object;
    object.id = 12;
    object.name = "hero";
    object.x = 160;
    object.y = 288;
    // The only property the object has is Velocity, so asking for it alone passes silently.
    object.properties.list.push_back({"Velocity", tiled::PropertyType::Int, "", 180});
    ErrCapture err;
    EXPECT_TRUE(LevelBuilder::hasProperties(object, {"Velocity"}));
    EXPECT_TRUE(err.lines().empty());
    EXPECT_FALSE(LevelBuilder::hasProperties(object, {"Health", "Velocity", "Mass"}));
    // Each missing property gets its own line in the order asked, Health before Mass. The present
    // Velocity gets none.
    EXPECT_EQ(err.lines(),
              (std::vector<std::string>{"Map object 12 \"hero\" at (160, 288) lacks the property \"Health\"",
                                        "Map object 12 \"hero\" at (160, 288) lacks the property \"Mass\""}));
}

TEST(MapLoader, FlippedTilesCoverTheirOwnCell)
{
    constexpr float tile = 32.f;
    const sf::Vector2f corner(64.f, 96.f);
    const sf::IntRect rect(32, 0, 32, 32);
    // Where Tiled shows the texel at (u, v) of the tile: diagonal first, then horizontal, then vertical.
    const auto tiledPlace = [&](std::uint32_t flags, sf::Vector2f t) {
        // The texel offset is transformed the way Tiled applies flips: swap axes for diagonal,
        // then mirror x, then mirror y, within a 32-pixel tile.
        if (flags & tiled::flipDiagonal)
            t = {t.y, t.x};
        if (flags & tiled::flipHorizontal)
            t.x = tile - t.x;
        if (flags & tiled::flipVertical)
            t.y = tile - t.y;
        return corner + t;
    };
    using namespace tiled;
    // All eight combinations of the three flip bits.
    const std::uint32_t combinations[] = {0,
                                          flipHorizontal,
                                          flipVertical,
                                          flipHorizontal | flipVertical,
                                          flipDiagonal,
                                          flipDiagonal | flipHorizontal,
                                          flipDiagonal | flipVertical,
                                          flipDiagonal | flipHorizontal | flipVertical};
    for (std::uint32_t flags : combinations) {
        sf::Sprite sprite;
        LevelBuilder::placeTile(sprite, rect, corner, flags);
        // However the tile is flipped, its position stays the cell corner, (64, 96).
        EXPECT_EQ(sprite.getPosition(), corner) << std::hex << flags;
        // Each corner of the sprite's quad carries a texture coordinate; it must land where Tiled puts that texel.
        const sf::IntRect used = sprite.getTextureRect();
        const sf::Vector2f quad[] = {{0.f, 0.f}, {tile, 0.f}, {0.f, tile}, {tile, tile}};
        for (const auto& local : quad) {
            // The texture coordinate at a quad corner, as an offset into the tile. For flags 0,
            // corner (32, 0) gives texel (32, 0), expected at (96, 96).
            const sf::Vector2f texel(used.left + used.width * local.x / tile - rect.left,
                                     used.top + used.height * local.y / tile - rect.top);
            const sf::Vector2f shown = sprite.getTransform().transformPoint(local);
            const sf::Vector2f expected = tiledPlace(flags, texel);
            EXPECT_NEAR(shown.x, expected.x, 1e-3) << std::hex << flags;
            EXPECT_NEAR(shown.y, expected.y, 1e-3) << std::hex << flags;
        }
    }
}

} // namespace
