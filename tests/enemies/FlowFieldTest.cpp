#include "enemies/FlowField.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cell = FlowField::Cell;

// A map drawn in text: '#' a wall, '.' floor.
struct TextGrid {
    std::vector<std::string> rows;
    int height() const { return static_cast<int>(rows.size()); }
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    bool blocked(int column, int row) const
    {
        return column < 0 || row < 0 || row >= height() || column >= width() || rows[row][column] == '#';
    }
};

FlowField fieldOver(const TextGrid& grid, const Cell& goal)
{
    FlowField field;
    field.compute(grid.height(), grid.width(), goal, [&](int column, int row) { return grid.blocked(column, row); });
    return field;
}

TEST(FlowField, CountsStepsRoundWallsWithoutCuttingCorners)
{
    const TextGrid grid{{
        "....",
        ".##.",
        "....",
    }};
    const FlowField field = fieldOver(grid, {0, 0});
    struct Case {
        Cell cell;
        int steps;
    };
    // (3, 2) is three diagonal steps away on open floor; here no diagonal passes the walls' corners.
    const Case cases[] = {{{0, 0}, 0}, {{1, 0}, 1}, {{3, 0}, 3}, {{0, 2}, 2}, {{3, 1}, 4}, {{3, 2}, 5}, {{1, 1}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(field.steps(c.cell), c.steps) << c.cell.first << ", " << c.cell.second;
}

TEST(FlowField, NextCellRunsStraightAtTheGoalAmongEquallyShortWays)
{
    const TextGrid open{{
        ".....",
        ".....",
        ".....",
    }};
    const auto blocked = [&](int column, int row) { return open.blocked(column, row); };
    const FlowField field = fieldOver(open, {4, 1});
    Cell next;
    // (1, 0), (1, 1) and (1, 2) are all three steps away; the straight one is nearest.
    ASSERT_TRUE(field.nextCell({0, 1}, blocked, next));
    EXPECT_EQ(next, Cell(1, 1));
    ASSERT_TRUE(field.nextCell({0, 0}, blocked, next));
    EXPECT_EQ(next, Cell(1, 1));
}

TEST(FlowField, NoWayBeyondTheChaseDistanceOrPastAWall)
{
    const int wide = FlowField::chaseCells * 3;
    TextGrid corridor{{std::string(static_cast<std::size_t>(wide), '.')}};
    const auto blocked = [&](int column, int row) { return corridor.blocked(column, row); };
    const FlowField field = fieldOver(corridor, {0, 0});
    Cell next;
    EXPECT_TRUE(field.nextCell({FlowField::chaseCells, 0}, blocked, next));
    EXPECT_EQ(next, Cell(FlowField::chaseCells - 1, 0));
    // One cell beyond the field an enemy still steps into it; further out it stands.
    EXPECT_TRUE(field.nextCell({FlowField::chaseCells + 1, 0}, blocked, next));
    EXPECT_FALSE(field.nextCell({FlowField::chaseCells + 2, 0}, blocked, next));

    const TextGrid shut{{"..#.."}};
    const FlowField behind = fieldOver(shut, {0, 0});
    EXPECT_FALSE(behind.nextCell(
        {4, 0}, [&](int column, int row) { return shut.blocked(column, row); }, next));
}

} // namespace
