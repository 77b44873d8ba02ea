/*
 * Tests the wall grid, which is built from a size, a list of wall cells and a tile size. clearLine
 * reports whether a segment between two pixel points crosses a wall cell or leaves the grid,
 * firstWall gives the point where a segment first meets a wall, and wallAt tests one point. Every
 * line case is checked in both directions.
 */
#include "enemies/WallGrid.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Four rows of six cells of 32 pixels; walls at (2, 1), (3, 2) and the whole of column 5.
WallGrid room()
{
    std::vector<std::pair<int, int>> walls = {{1, 2}, {2, 3}}; // (row, column)
    for (int row = 0; row < 4; ++row)
        walls.push_back({row, 5});
    // The size is given as {rows, columns}, matching the walls' (row, column) order: 4 rows by 6
    // columns of 32-pixel cells.
    return WallGrid({4, 6}, walls, 32);
}

TEST(WallGrid, ALineIsClearOnlyWhenNoCellItCrossesIsAWall)
{
    const WallGrid walls = room();
    struct Case {
        const char* name;
        sf::Vector2f from;
        sf::Vector2f to;
        bool clear;
    };
    // Worked case: from (16, 16) to (100, 34) the line crosses y 32 at about x 90.7, inside the
    // wall cell (2, 1); ending at (130, 34) it crosses at about x 117.3, in the open cell (3, 1).
    const Case cases[] = {
        {"along an open row", {16.f, 16.f}, {150.f, 16.f}, true},
        {"through a wall cell", {16.f, 48.f}, {150.f, 48.f}, false},
        {"just past a wall's corner", {16.f, 16.f}, {130.f, 34.f}, true},
        {"grazing a wall by a pixel", {16.f, 16.f}, {100.f, 34.f}, false},
        {"exactly through the corner two walls share", {64.f, 96.f}, {128.f, 32.f}, false},
        {"into the wall column", {16.f, 112.f}, {170.f, 112.f}, false},
        {"out of the grid", {16.f, 16.f}, {-20.f, 16.f}, false},
        {"a point on the floor", {20.f, 20.f}, {20.f, 20.f}, true},
        {"steep, along a column", {48.f, 120.f}, {40.f, 4.f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walls.clearLine(c.from, c.to), c.clear);
        // Both directions must agree, so the result cannot depend on which end the walk starts
        // from.
        EXPECT_EQ(walls.clearLine(c.to, c.from), c.clear);
    }
}

TEST(WallGrid, AnArrowStrikesWhereItsLineFirstMeetsAWall)
{
    const WallGrid walls = room();
    sf::Vector2f struck;
    // The row at y 48 meets the wall at (2, 1) on its left edge, x 64.
    ASSERT_TRUE(walls.firstWall({16.f, 48.f}, {150.f, 48.f}, struck));
    EXPECT_NEAR(struck.x, 64.f, 1e-3f);
    EXPECT_NEAR(struck.y, 48.f, 1e-3f);
    // Half a pixel past the struck point is inside the wall, so the struck point lies on the
    // wall's edge and not short of it.
    EXPECT_TRUE(walls.wallAt(struck + sf::Vector2f(0.5f, 0.f)));
    EXPECT_FALSE(walls.firstWall({16.f, 16.f}, {150.f, 16.f}, struck));

    // A level without tiles has no walls at all.
    const WallGrid none({0, 0}, {}, 0);
    EXPECT_TRUE(none.clearLine({-100.f, 5.f}, {900.f, 40.f}));
    EXPECT_FALSE(none.wallAt({-1.f, -1.f}));
}

} // namespace
