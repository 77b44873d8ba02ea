#include "enemies/FlowField.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// Read backwards, the field takes an archer away from its goal: the most steps away, never into
// or diagonally past a wall, a step aside round whatever stands right behind, and nowhere from
// a corner.
TEST(FlowField, FartherCellBacksAwayRoundWallsAndStandsInACorner)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows; // 'G' the goal, 'A' the archer, 'x' another enemy
        bool moves;
        Cell next;
    };
    const std::vector<Case> cases = {
        {"open floor: straight away", {".....", "G.A..", "....."}, true, {3, 1}},
        {"walls behind: the way that leads farthest", {"....#", "G.A.#", "...##"}, true, {3, 1}},
        {"an enemy and walls behind: aside", {"..#.", "GAx.", "..#."}, true, {1, 0}},
        {"a corner: nowhere", {"###", "GA#", "###"}, false, {0, 0}},
        {"no diagonal past a wall's corner", {"...#", "G.A#", "..#."}, true, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextGrid grid{c.rows};
        Cell goal;
        Cell archer;
        std::vector<Cell> enemies;
        for (int row = 0; row < grid.height(); ++row)
            for (int column = 0; column < grid.width(); ++column) {
                char& mark = grid.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                if (mark == 'G')
                    goal = {column, row};
                if (mark == 'A')
                    archer = {column, row};
                if (mark == 'x')
                    enemies.push_back({column, row});
                if (mark != '#')
                    mark = '.';
            }
        // The enemies, the archer among them, are obstacles to the field, as every enemy's cell is.
        const auto withEnemies = [&](int column, int row) {
            return grid.blocked(column, row) || Cell(column, row) == archer ||
                   std::find(enemies.begin(), enemies.end(), Cell(column, row)) != enemies.end();
        };
        FlowField field;
        field.compute(grid.height(), grid.width(), goal, withEnemies);
        const auto steppable = [&](int column, int row) {
            return grid.blocked(column, row) ||
                   std::find(enemies.begin(), enemies.end(), Cell(column, row)) != enemies.end();
        };
        Cell next{-1, -1};
        EXPECT_EQ(field.fartherCell(archer, steppable, next), c.moves);
        if (c.moves)
            EXPECT_EQ(next, c.next);
    }
}

} // namespace
