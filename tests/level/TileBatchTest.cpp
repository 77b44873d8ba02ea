// Tile layers draw their visible tiles as one vertex array per texture, taken from the chunks of
// the map that meet the view. These tests draw the same layers both ways into textures and require
// the very same pixels, flips and turns included, at whole and fractional camera positions, on
// chunk edges, on a large map, and no seam between tiles anywhere.
#include "support/LevelHarness.hpp"

#include "objects/GameObject.hpp"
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
    for (unsigned int i = 0; i < width * height; ++i)
        if (std::memcmp(pa + 4 * i, pb + 4 * i, 4) != 0)
            return "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ")";
    return "";
}

struct Camera {
    const char* name;
    sf::Vector2f centre;
    sf::Vector2f size;
};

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
        const sf::Image batched = drawn(target, view, layers, [](LayerCP& layer, sf::RenderTarget& to) { layer.drawTo(to); });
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
    expectSamePixels(harness, {
                                  {"far corner", {11000.f, 7300.f}, {1280.f, 720.f}},
                                  {"culling edge on a chunk edge", {5120.f + 640.f - 16.f, 3072.f + 360.f - 16.f},
                                   {1280.f, 720.f}},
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
        right = std::max(right, tile->getPosition().x);
    auto extra = std::make_shared<sf::Sprite>(*layer.tiles.front());
    extra->setPosition(right + 32.f, layer.tiles.front()->getPosition().y);
    layer.tiles.push_back(extra);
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
        const sf::Image image = drawn(target, view, floor, [](LayerCP& layer, sf::RenderTarget& to) { layer.drawTo(to); });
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
