// Tile layers draw their visible tiles as one vertex array per texture, taken from the chunks of
// the map that meet the view, and the layers under the characters as one composed picture per
// chunk. These tests draw the same layers both ways into textures and require the very same
// pixels, flips and turns included, at whole and fractional camera positions, on chunk edges, on a
// large map, and no seam between tiles anywhere.
#include "support/LevelHarness.hpp"

#include "objects/GameObject.hpp"
#include "objects/GroundCP.hpp"
#include "objects/LayerCP.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned int width = 1920;
constexpr unsigned int height = 1080;
// Nothing in the tile sheets is this colour: a pixel left at it was drawn by nobody.
const sf::Color unpainted(255, 0, 255);
// 16 world pixels at the camera's zoom of 1.5, and some to spare.
constexpr unsigned int cullBandPixels = 32;

std::vector<std::shared_ptr<LayerCP>> layersInDrawOrder(LevelHarness& harness)
{
    auto layers = harness.find("Map")->getComponents<LayerCP>();
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a->getLayer() < b->getLayer(); });
    return layers;
}

sf::Image drawn(sf::RenderTexture& target, const sf::View& view, const std::vector<std::shared_ptr<LayerCP>>& layers,
                const std::function<void(LayerCP&, sf::RenderTarget&)>& drawLayer)
{
    target.setView(view);
    target.clear(unpainted);
    for (const auto& layer : layers)
        drawLayer(*layer, target);
    target.display();
    return target.getTexture().copyToImage();
}

// The first pixel where two pictures differ, or "" when they are the same.
std::string firstDifference(const sf::Image& a, const sf::Image& b)
{
    const sf::Uint8* pa = a.getPixelsPtr();
    const sf::Uint8* pb = b.getPixelsPtr();
    std::string first;
    std::size_t count = 0;
    for (unsigned int i = 0; i < width * height; ++i)
        if (std::memcmp(pa + 4 * i, pb + 4 * i, 4) != 0 && count++ == 0)
            first = "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ")";
    return count == 0 ? "" : first + " and " + std::to_string(count - 1) + " more";
}

struct Camera {
    const char* name;
    sf::Vector2f centre;
    sf::Vector2f size;
    // The view starts on whole world pixels, so at the zoom of 1.5 every third pixel centre falls
    // exactly on the edge between two texels.
    bool onTexelEdges = false;
};

// The pixels of `drawn` that differ from `reference` at their place and from each of the
// reference's eight pixels around it. A pixel centre on the edge between two texels (or on the
// corner of four) may show either; a neighbour across that edge shows the other one. Where a
// see-through tile lies over another, the two layers' texels at such a pixel can come from
// either side each, and the mix of the two shows nowhere else: a few such pixels are allowed.
std::size_t unexplainedDifferences(const sf::Image& drawn, const sf::Image& reference)
{
    std::size_t count = 0;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const sf::Color colour = drawn.getPixel(x, y);
            if (colour == reference.getPixel(x, y))
                continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1 && !neighbour; ++dy)
                for (int dx = -1; dx <= 1 && !neighbour; ++dx) {
                    const long nx = static_cast<long>(x) + dx;
                    const long ny = static_cast<long>(y) + dy;
                    neighbour =
                        nx >= 0 && ny >= 0 && nx < static_cast<long>(width) && ny < static_cast<long>(height) &&
                        colour == reference.getPixel(static_cast<unsigned int>(nx), static_cast<unsigned int>(ny));
                }
            if (!neighbour)
                ++count;
        }
    return count;
}

// One pixel in ten thousand.
constexpr std::size_t mixedEdgePixels = width * height / 10000;

void expectSamePixels(LevelHarness& harness, const std::vector<Camera>& cameras)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(width, height));
    const auto layers = layersInDrawOrder(harness);
    ASSERT_FALSE(layers.empty());
    for (const auto& camera : cameras) {
        SCOPED_TRACE(camera.name);
        const sf::View view(camera.centre, camera.size);
        RenderCP::submittedDrawCalls() = 0;
        const sf::Image batched =
            drawn(target, view, layers, [](LayerCP& layer, sf::RenderTarget& to) { layer.drawTiles(to); });
        const std::size_t batchedCalls = RenderCP::submittedDrawCalls();
        RenderCP::submittedDrawCalls() = 0;
        const sf::Image oneByOne =
            drawn(target, view, layers, [](LayerCP& layer, sf::RenderTarget& to) { layer.drawEachTile(to); });
        const std::size_t tileCalls = RenderCP::submittedDrawCalls();
        EXPECT_NE(batched.getPixel(width / 2, height / 2), unpainted) << "nothing drawn in the middle";
        EXPECT_EQ(firstDifference(batched, oneByOne), "");
        // One texture per layer in these maps: one call per layer with a tile in view.
        EXPECT_LE(batchedCalls, layers.size());
        EXPECT_GT(tileCalls, batchedCalls);
    }
}

// The map as the level draws it (the composed ground, then the layers above, in layer order)
// against every layer drawn tile by tile: the same pixels, except that where a pixel centre falls
// exactly on a texel's edge the ground's picture may show the texel across it. Answers the draw
// calls the level's way took.
std::size_t expectTheLevelsPixels(LevelHarness& harness, const std::vector<Camera>& cameras)
{
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(width, height));
    auto renders = harness.find("Map")->getComponents<RenderCP>();
    std::stable_sort(renders.begin(), renders.end(),
                     [](const auto& a, const auto& b) { return a->getLayer() < b->getLayer(); });
    const auto layers = layersInDrawOrder(harness);
    std::size_t calls = 0;
    for (const auto& camera : cameras) {
        SCOPED_TRACE(camera.name);
        const sf::View view(camera.centre, camera.size);
        target.setView(view);
        target.clear(unpainted);
        RenderCP::submittedDrawCalls() = 0;
        for (const auto& render : renders)
            render->drawTo(target);
        calls += RenderCP::submittedDrawCalls();
        target.display();
        const sf::Image level = target.getTexture().copyToImage();
        const sf::Image oneByOne =
            drawn(target, view, layers, [](LayerCP& layer, sf::RenderTarget& to) { layer.drawEachTile(to); });
        if (camera.onTexelEdges)
            EXPECT_LE(unexplainedDifferences(level, oneByOne), mixedEdgePixels);
        else
            EXPECT_EQ(firstDifference(level, oneByOne), "");
    }
    return calls;
}

std::shared_ptr<GroundCP> groundOf(LevelHarness& harness) { return harness.find("Map")->getComponent<GroundCP>(); }

const std::vector<Camera> smallRoomCameras = {
    {"level camera", {304.f, 176.f}, {1280.f, 720.f}, true},  {"fractional", {300.37f, 170.81f}, {1280.f, 720.f}},
    {"close, fractional", {260.3f, 110.55f}, {640.f, 360.f}}, {"odd zoom", {231.9f, 97.13f}, {1173.3f, 659.9f}},
    {"half outside", {0.5f, 0.25f}, {1280.f, 720.f}},
};

TEST(Ground, LayersUnderTheCharactersAreComposedAndLookAsTheirTilesDo)
{
    LevelHarness harness("small_room.tmj");
    const auto ground = groundOf(harness);
    ASSERT_TRUE(ground);
    // Ground, Walls and Decor lie under the characters (layer 4), lowest first.
    std::vector<int> numbers;
    for (const auto& layer : ground->getLayers())
        numbers.push_back(layer->getLayer());
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ground->getLayer(), 0);
    expectTheLevelsPixels(harness, smallRoomCameras);
    // A 20 x 12 room fits in two chunks of 16 cells; nothing was composed twice.
    EXPECT_EQ(ground->chunkCount(), 2u);
    EXPECT_EQ(ground->compositions(), 2u);
}

TEST(Ground, HolesAndHalfSeeThroughGroundStillLookAsTheirTilesDo)
{
    struct Case {
        const char* name;
        std::function<void(LayerCP&)> change;
    };
    const Case cases[] = {
        // Every other floor tile gone: the chunks keep holes that show what lies below.
        {"holes",
         [](LayerCP& floor) {
             std::vector<LayerCP::Tile> kept;
             for (std::size_t i = 0; i < floor.tiles.size(); i += 2)
                 kept.push_back(floor.tiles[i]);
             floor.tiles = kept;
         }},
        // The floor at half opacity over nothing: no picture of it can hold the screen's colours.
        {"half see-through",
         [](LayerCP& floor) {
             for (std::size_t i = 0; i < floor.tiles.size(); ++i) {
                 sf::Sprite faded = floor.tileSprite(i);
                 faded.setColor(sf::Color(255, 255, 255, 128));
                 floor.tiles[i].look = floor.addLook(faded);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness harness("small_room.tmj");
        const auto ground = groundOf(harness);
        ASSERT_TRUE(ground);
        c.change(*ground->getLayers().front());
        expectTheLevelsPixels(harness, smallRoomCameras);
    }
}

TEST(Ground, ShippedLevelIsOneQuadPerChunkInViewAndLooksTheSame)
{
    LevelHarness::Options options;
    if (!std::filesystem::exists(options.assetRoot / options.mapFile))
        GTEST_SKIP() << "no shipped map";
    LevelHarness harness(options);
    // The level's camera, at fractional places, and closer in as a 2560 x 1440 screen shows it.
    const std::vector<Camera> cameras = {
        {"start", {800.f, 672.f}, {1280.f, 720.f}, true},
        {"centre, fractional", {1600.41f, 1024.77f}, {1280.f, 720.f}},
        {"boss, fractional", {2304.13f, 1120.5f}, {1280.f, 720.f}},
        {"twice the zoom, fractional", {1333.37f, 901.63f}, {960.f, 540.f}},
        {"the rooms, fractional", {1600.29f, 1024.43f}, {1920.f, 1280.f}},
    };
    expectTheLevelsPixels(harness, cameras);
    // The shipped ground has no holes: every chunk is written without blending.
    const auto ground = groundOf(harness);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->opaqueCount(), ground->composedCount());
    EXPECT_EQ(ground->tileByTileCount(), 0u);
    // Drawn again, nothing is composed: 1280 x 720 meets at most 4 x 3 chunks of 512 pixels,
    // 960 x 540 at most 3 x 2, 1920 x 1280 at most 5 x 4; and one call for the layer above the
    // characters, which has a single texture.
    const std::size_t composedBefore = ground->compositions();
    const std::size_t calls = expectTheLevelsPixels(harness, cameras);
    EXPECT_EQ(ground->compositions(), composedBefore);
    EXPECT_LE(calls, 3u * 4u * 3u + 3u * 2u + 5u * 4u + cameras.size());
}

TEST(Ground, LargeMapLooksTheSameAnywhereAndAcrossChunkEdges)
{
    LevelHarness::Options options;
    options.mapFile = QUILLMERE_LARGE_MAP;
    if (!std::filesystem::exists(options.mapFile))
        GTEST_SKIP() << "no large map";
    LevelHarness harness(options);
    expectTheLevelsPixels(
        harness,
        {
            {"far corner", {11000.f, 7300.f}, {1280.f, 720.f}, true},
            {"culling edge on a chunk edge", {5120.f + 640.f - 16.f, 3072.f + 360.f - 16.f}, {1280.f, 720.f}, true},
            {"culling edge just past a chunk edge",
             {5120.f + 640.f - 15.99f, 3072.f + 360.f - 16.01f},
             {1280.f, 720.f}},
            {"fractional, middle", {5761.37f, 3840.81f}, {1280.f, 720.f}},
            {"half beyond the map's corner", {11500.f, 40.f}, {1280.f, 720.f}, true},
        });
    // Chunks out of view for long are let go; what stays is a few views' worth.
    EXPECT_LE(groundOf(harness)->composedCount(), 32u);
}

// A tile changed under the ground (as a reload of the map changes it) is drawn again in its own
// chunk alone.
TEST(Ground, AChangedTileRecomposesOnlyItsChunk)
{
    LevelHarness harness("small_room.tmj");
    const auto ground = groundOf(harness);
    ASSERT_TRUE(ground);
    expectTheLevelsPixels(harness, smallRoomCameras);
    const std::size_t before = ground->compositions();
    LayerCP& floor = *ground->getLayers().front();
    // The floor tile of cell (18, 5), in the second chunk, takes the look of a wall.
    const LayerCP& walls = *ground->getLayers()[1];
    auto tile = std::find_if(floor.tiles.begin(), floor.tiles.end(),
                             [](const LayerCP::Tile& t) { return t.corner == sf::Vector2f(18.f * 32.f, 5.f * 32.f); });
    ASSERT_NE(tile, floor.tiles.end());
    tile->look = floor.addLook(walls.tileSprite(0));
    ground->recompose({{18, 5}});
    expectTheLevelsPixels(harness, smallRoomCameras);
    EXPECT_EQ(ground->compositions(), before + 1);
}

TEST(TileBatch, FlippedAndTurnedTilesComeOutAsTheirSpritesDo)
{
    LevelHarness harness("small_room.tmj");
    // The view of the level's camera, at whole and fractional positions, and closer in.
    expectSamePixels(harness, {
                                  {"level camera", {304.f, 176.f}, {1280.f, 720.f}},
                                  {"fractional", {300.37f, 170.81f}, {1280.f, 720.f}},
                                  {"close, fractional", {260.3f, 110.55f}, {640.f, 360.f}},
                                  {"odd zoom", {231.9f, 97.13f}, {1173.3f, 659.9f}},
                                  {"half outside", {0.5f, 0.25f}, {1280.f, 720.f}},
                              });
}

TEST(TileBatch, ShippedLevelLooksTheSameFromEveryCorner)
{
    LevelHarness::Options options;
    if (!std::filesystem::exists(options.assetRoot / options.mapFile))
        GTEST_SKIP() << "no shipped map";
    LevelHarness harness(options);
    expectSamePixels(harness, {
                                  {"start", {800.f, 672.f}, {1280.f, 720.f}},
                                  {"centre, fractional", {1600.41f, 1024.77f}, {1280.f, 720.f}},
                                  {"boss, fractional", {2304.13f, 1120.5f}, {1280.f, 720.f}},
                                  {"the rooms", {1600.f, 1024.f}, {1920.f, 1280.f}},
                              });
}

TEST(TileBatch, LargeMapLooksTheSameAnywhereAndAcrossChunkEdges)
{
    LevelHarness::Options options;
    options.mapFile = QUILLMERE_LARGE_MAP;
    if (!std::filesystem::exists(options.mapFile))
        GTEST_SKIP() << "no large map";
    LevelHarness harness(options);
    // Chunks are 512 pixels a side from the map's corner: views whose culling edges (16 pixels
    // out) fall on, just before and just after chunk edges, in far parts of the map, and one that
    // shows a few copies of the shipped level at once.
    expectSamePixels(
        harness, {
                     {"far corner", {11000.f, 7300.f}, {1280.f, 720.f}},
                     {"culling edge on a chunk edge", {5120.f + 640.f - 16.f, 3072.f + 360.f - 16.f}, {1280.f, 720.f}},
                     {"culling edge just past a chunk edge",
                      {5120.f + 640.f - 15.99f, 3072.f + 360.f - 16.01f},
                      {1280.f, 720.f}},
                     {"fractional, middle", {5761.37f, 3840.81f}, {1280.f, 720.f}},
                     {"half beyond the map's corner", {11500.f, 40.f}, {1280.f, 720.f}},
                     {"several copies", {3840.f, 2560.f}, {5760.f, 3840.f}},
                 });
}

TEST(TileBatch, TilesAddedAfterADrawAreDrawnToo)
{
    LevelHarness harness("small_room.tmj");
    auto layers = layersInDrawOrder(harness);
    ASSERT_FALSE(layers.empty());
    const std::vector<Camera> cameras = {{"level camera", {304.f, 176.f}, {1280.f, 720.f}}};
    expectSamePixels(harness, cameras);
    // A copy of the first tile, one cell further right than any other tile of the layer.
    LayerCP& layer = *layers.front();
    float right = 0.f;
    for (const auto& tile : layer.tiles)
        right = std::max(right, tile.corner.x);
    sf::Sprite extra = layer.tileSprite(0);
    extra.setPosition(right + 32.f, layer.tiles.front().corner.y);
    layer.addTile(extra);
    expectSamePixels(harness, cameras);
}

TEST(TileBatch, NoSeamOpensBetweenFloorTilesAtFractionalCameraPositions)
{
    LevelHarness::Options options;
    if (!std::filesystem::exists(options.assetRoot / options.mapFile))
        GTEST_SKIP() << "no shipped map";
    LevelHarness harness(options);
    // The floor layer covers the whole map; views well inside it must be painted everywhere.
    const auto layers = layersInDrawOrder(harness);
    const std::vector<std::shared_ptr<LayerCP>> floor = {layers.front()};
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(width, height));
    for (float step = 0.f; step < 1.f; step += 0.125f) {
        const sf::View view(sf::Vector2f(900.f + step * 3.3f, 600.f + step * 1.7f), sf::Vector2f(1280.f, 720.f));
        const sf::Image image =
            drawn(target, view, floor, [](LayerCP& layer, sf::RenderTarget& to) { layer.drawTiles(to); });
        // Culling by the corner with a 16 pixel margin leaves up to 16 world pixels at the top and
        // left edges bare by design; seams would be lines anywhere inside.
        unsigned int gaps = 0;
        for (unsigned int y = cullBandPixels; y < height; ++y)
            for (unsigned int x = cullBandPixels; x < width; ++x)
                if (image.getPixel(x, y) == unpainted)
                    ++gaps;
        EXPECT_EQ(gaps, 0u) << "camera offset " << step;
    }
}

} // namespace
