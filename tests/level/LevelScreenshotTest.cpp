/*
 * Renders fixture maps and the shipped level through LevelHarness, saves each screenshot as a PNG
 * in the temporary directory and checks pixels at world points mapped through the window's current
 * view. The tests cover tile layer order and flips, where the camera opens, how it keeps inside or
 * centres the map, and the checker drawn for a missing sprite sheet. Tests that use
 * Assets/game.tmj skip it when the file is absent.
 */
#include "support/LevelHarness.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr float tile = 32.f;
const sf::Color background(50, 50, 50, 255);
const sf::Color marker(255, 255, 255, 255);
// Colours of local tiles 0, 4 and 8 to 11 of tests/fixtures/test_tiles.png.
const sf::Color floorColour(70, 110, 60);
const sf::Color wallColour(90, 90, 100);
// The eight flipped tiles repeat these four colours, indexed by i % 4.
const sf::Color decorColours[] = {{150, 60, 60}, {170, 90, 60}, {170, 150, 60}, {120, 160, 90}};

// The same name always gives the same path, so each run overwrites the previous picture.
std::filesystem::path savedAs(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("quillmere_" + name + ".png");
}

// Maps through the window's view as the last step left it.
sf::Color pixelAt(const sf::Image& image, const LevelHarness& harness, sf::Vector2f world)
{
    const sf::Vector2i pixel = harness.window.mapCoordsToPixel(world, harness.window.getView());
    return image.getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y));
}

TEST(LevelScreenshot, TileLayersAreDrawnInLayerOrderAroundThePlayer)
{
    LevelHarness harness("small_room.tmj");
    harness.step();
    const sf::Image image = harness.screenshot();
    image.saveToFile(savedAs("small_room").string());

    // The map (640 x 384) is smaller than the view: the camera centres it, with black round it.
    auto player = harness.find("Player");
    ASSERT_NE(player, nullptr);
    // 640 x 384 is smaller than the view, so the camera takes the map's middle: (640 / 2, 384 / 2)
    // = (320, 192).
    EXPECT_EQ(harness.level().camera.getCenter(), sf::Vector2f(320.f, 192.f));
    EXPECT_EQ(harness.window.getView().getCenter(), sf::Vector2f(320.f, 192.f));

    // The centre of cell (2, 2) is floor, the centre of cell (0, 0) is wall, and a point left of
    // the map shows black.
    EXPECT_EQ(pixelAt(image, harness, {2 * tile + 16.f, 2 * tile + 16.f}), floorColour);
    EXPECT_EQ(pixelAt(image, harness, {16.f, 16.f}), wallColour);
    EXPECT_EQ(pixelAt(image, harness, {-100.f, 300.f}), sf::Color::Black);

    // The decoration layer comes first in the file but has the higher number, so it covers the floor.
    // Its eight tiles carry every combination of flips; the white square shows where the corner went.
    struct Flip {
        const char* flags;
        sf::Vector2f markerAt;
    };
    const Flip flips[] = {
        {"none", {4.f, 4.f}}, {"H", {28.f, 4.f}},  {"V", {4.f, 28.f}},  {"HV", {28.f, 28.f}},
        {"D", {4.f, 4.f}},    {"DH", {28.f, 4.f}}, {"DV", {4.f, 28.f}}, {"DHV", {28.f, 28.f}},
    };
    // Cell i is column 6 + i of row 3. Its centre shows the colour, and the marker sits 4 pixels
    // in from one corner; for example i = 1 (H) has it at (28, 4), top right.
    for (int i = 0; i < 8; ++i) {
        const sf::Vector2f cell((6.f + static_cast<float>(i)) * tile, 3.f * tile);
        EXPECT_EQ(pixelAt(image, harness, cell + sf::Vector2f(16.f, 16.f)), decorColours[i % 4]) << flips[i].flags;
        EXPECT_EQ(pixelAt(image, harness, cell + flips[i].markerAt), marker) << flips[i].flags;
    }
}

TEST(LevelScreenshot, ShippedLevelOpensOnThePlayer)
{
    LevelHarness::Options options;
    options.mapFile = "game.tmj";
    options.assetRoot = "Assets";
    if (!std::filesystem::exists(options.assetRoot / options.mapFile))
        GTEST_SKIP() << "no shipped map";
    LevelHarness harness(options);
    harness.step();
    const sf::Image image = harness.screenshot();
    image.saveToFile(savedAs("game").string());

    auto player = harness.find("Player");
    ASSERT_NE(player, nullptr);
    // The player is the first object in the world list, and the camera opens on its start
    // position; one tile up and to the left of it is not the background.
    EXPECT_EQ(harness.level().world.list().front(), player);
    const sf::Vector2f start = player->getComponent<TransformationCP>()->startPosition;
    EXPECT_EQ(harness.level().camera.getCenter(), start);
    EXPECT_NE(pixelAt(image, harness, start - sf::Vector2f(tile, tile)), background);
}

// Pixels of the window's clear colour in a picture.
int clearPixels(const sf::Image& image)
{
    // Counts exact matches over every pixel of the image.
    int count = 0;
    const sf::Vector2u size = image.getSize();
    for (unsigned int y = 0; y < size.y; ++y)
        for (unsigned int x = 0; x < size.x; ++x)
            count += image.getPixel(x, y) == background ? 1 : 0;
    return count;
}

// Wherever the hero stands, even in a corner of the map or beyond it, the view shows nothing of
// the clear colour: the camera keeps inside a map larger than the view and centres a smaller one.
TEST(LevelScreenshot, TheViewNeverShowsTheClearColourWithTheHeroInAnyCorner)
{
    struct Map {
        const char* name;
        LevelHarness::Options options;
    };
    LevelHarness::Options shipped;
    shipped.mapFile = "game.tmj";
    shipped.assetRoot = "Assets";
    const Map maps[] = {{"shipped", shipped}, {"small fixture", LevelHarness::fixture("small_room.tmj")}};
    for (const auto& map : maps) {
        SCOPED_TRACE(map.name);
        // A map whose file is missing is passed over without failing, unlike the GTEST_SKIP of the
        // single-map tests.
        if (!std::filesystem::exists(map.options.assetRoot / map.options.mapFile))
            continue;
        LevelHarness harness(map.options);
        auto player = harness.find("Player");
        ASSERT_NE(player, nullptr);
        const sf::FloatRect area = harness.level().builder.mapArea;
        ASSERT_GT(area.width, 0.f);
        // The four corners of the map, then a point 500 pixels beyond its bottom-left corner,
        // outside the map.
        const sf::Vector2f corners[] = {{area.left, area.top},
                                        {area.left + area.width, area.top},
                                        {area.left, area.top + area.height},
                                        {area.left + area.width, area.top + area.height},
                                        {area.left - 500.f, area.top + area.height + 500.f}};
        for (const auto& corner : corners) {
            SCOPED_TRACE(std::to_string(corner.x) + ", " + std::to_string(corner.y));
            auto body = player->getComponent<TransformationCP>();
            // savedPosition and a zero speed are set too, and the position is set again after the
            // first step, so the second step frames the hero where it was put.
            body->setPosition(corner);
            body->savedPosition = corner;
            body->setSpeed(0.f);
            harness.step();
            body->setPosition(corner);
            harness.step();
            const sf::Image image = harness.screenshot();
            EXPECT_EQ(clearPixels(image), 0);
            const sf::FloatRect shown(harness.window.getView().getCenter() - harness.window.getView().getSize() / 2.f,
                                      harness.window.getView().getSize());
            // A map at least as large as the view must contain the whole view; a smaller one has
            // the view centred on its middle.
            if (area.width >= shown.width && area.height >= shown.height) {
                EXPECT_GE(shown.left, area.left);
                EXPECT_GE(shown.top, area.top);
                EXPECT_LE(shown.left + shown.width, area.left + area.width);
                EXPECT_LE(shown.top + shown.height, area.top + area.height);
            } else {
                EXPECT_EQ(harness.window.getView().getCenter(),
                          sf::Vector2f(area.left + area.width / 2.f, area.top + area.height / 2.f));
            }
        }
    }
}

} // namespace

namespace {

TEST(LevelScreenshot, AMissingSheetShowsAsACheckerOfTheObjectsSize)
{
    LevelHarness harness("missing_player_art.tmj");
    harness.step();
    const sf::Image image = harness.screenshot();
    image.saveToFile(savedAs("missing_player_art").string());

    auto player = harness.find("Player");
    ASSERT_NE(player, nullptr);
    // 8-pixel squares counted from the object's corner: offset (46, 46) falls in square (5, 5), an
    // even sum, so magenta; (46, 38) falls in square (5, 4), an odd sum, so black.
    const sf::Vector2f corner = player->getComponent<TransformationCP>()->getPosition();
    // The hero is 48 x 48 in the map: a checker of 8-pixel squares, magenta in its corners.
    struct Case {
        sf::Vector2f offset;
        sf::Color colour;
    };
    const Case cases[] = {
        {{2.f, 2.f}, sf::Color::Magenta},   {{10.f, 2.f}, sf::Color::Black},    {{2.f, 10.f}, sf::Color::Black},
        {{10.f, 10.f}, sf::Color::Magenta}, {{46.f, 46.f}, sf::Color::Magenta}, {{46.f, 38.f}, sf::Color::Black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixelAt(image, harness, corner + c.offset), c.colour) << c.offset.x << ", " << c.offset.y;
    // Nothing of it past the object's box.
    EXPECT_NE(pixelAt(image, harness, corner + sf::Vector2f(50.f, 20.f)), sf::Color::Magenta);
}

} // namespace
