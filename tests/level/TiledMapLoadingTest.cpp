// What the level makes of the layer formats the reader takes: group layers drawn with their
// offset, opacity and visibility, and only tile layers sizing the enemies' grid.

#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Sends `sf::err` into a local buffer while the map loads, keeping loading messages out of the
// test's output, and restores it before `quiet` goes out of scope. Returns the LayerCP components
// of the world's first object, or an empty vector when the level built nothing.
std::vector<std::shared_ptr<LayerCP>> loadLayers(GameplayState& level, const std::string& root, const std::string& file)
{
    std::ostringstream quiet;
    std::streambuf* previous = sf::err().rdbuf(quiet.rdbuf());
    level.assetRoot = root;
    level.loadMap(file, {0.f, 0.f});
    sf::err().rdbuf(previous);
    return level.world.list().empty() ? std::vector<std::shared_ptr<LayerCP>>{}
                                      : level.world.list().front()->getComponents<LayerCP>();
}

TEST(TiledMapLoading, AGroupsOffsetOpacityAndVisibilityReachItsTiles)
{
    GameplayState flat;
    GameplayState grouped;
    const auto flatLayers = loadLayers(flat, QUILLMERE_FIXTURE_DIR, "layers_csv.tmj");
    const auto groupLayers = loadLayers(grouped, QUILLMERE_FIXTURE_DIR, "layers_group.tmj");
    ASSERT_EQ(flatLayers.size(), 2u);
    ASSERT_EQ(groupLayers.size(), 2u);
    // Layer 1 is the walls. Each of its tiles must sit exactly `shift` from the same tile of the
    // flat map, and be drawn at alpha 128, which is half of 255 rounded. Layer 0 must stay
    // unchanged.
    for (std::size_t l = 0; l < 2; ++l) {
        ASSERT_EQ(groupLayers[l]->tiles.size(), flatLayers[l]->tiles.size()) << l;
        // The walls sit in the group "Dungeon": 8 px right, 4 px up, at half opacity.
        const sf::Vector2f shift = l == 1 ? sf::Vector2f(8.f, -4.f) : sf::Vector2f(0.f, 0.f);
        const sf::Uint8 alpha = l == 1 ? 128 : 255;
        for (std::size_t i = 0; i < flatLayers[l]->tiles.size(); ++i) {
            EXPECT_EQ(groupLayers[l]->tiles[i].corner, flatLayers[l]->tiles[i].corner + shift) << l;
            EXPECT_EQ(groupLayers[l]->lookOf(i).getColor().a, alpha) << l;
        }
    }
    // The group changes only how tiles are drawn, so the cells that block enemies must be the same
    // as in the flat map.
    EXPECT_EQ(grouped.builder.blockedCells, flat.builder.blockedCells);
}

TEST(TiledMapLoading, OnlyATileLayerSizesTheGridAndHiddenWallsStillBlock)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillmere_grid_layers";
    std::filesystem::create_directories(folder);
    std::ifstream in(std::string(QUILLMERE_FIXTURE_DIR) + "/layers_csv.tmj");
    std::stringstream text;
    text << in.rdbuf();
    std::string map = text.str();
    // An object layer numbered 0 after the ground, and the walls hidden.
    const std::string last = "\n  ]\n}";
    map.replace(map.rfind(last), last.size(),
                R"(, { "id": 3, "name": "Marks", "type": "objectgroup", "objects": [],)"
                R"(  "properties": [ { "name": "LayerNr", "type": "int", "value": 0 } ] } ] })");
    const std::string walls =
        R"("name": "Walls", "type": "tilelayer", "width": 4, "height": 3, "opacity": 1, "visible": true)";
    map.replace(map.find(walls), walls.size(),
                R"("name": "Walls", "type": "tilelayer", "width": 4, "height": 3, "opacity": 1, "visible": false)");
    std::ofstream(folder / "grid.tmj") << map;

    GameplayState level;
    const auto layers = loadLayers(level, folder.string(), "grid.tmj");
    // Ground, walls and the new object layer all become layers. The grid still comes out at 3 by
    // 4, the tile layers' height and width, despite the object layer's LayerNr of 0.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(level.builder.gridSize, GameplayState::GridSize(3, 4));
    // The hidden walls draw no tiles, yet their four cells still block.
    EXPECT_TRUE(layers[1]->tiles.empty());
    EXPECT_EQ(level.builder.blockedCells.size(), 4u);
    std::filesystem::remove_all(folder);
}

} // namespace
