// The search keeps its tables and the path finder its marked walls from frame to frame, and an
// enemy reads its way from a flow field shared with the others. These tests hold them to the
// search as first written (fresh tables, the grid passed by value, every wall marked again each
// frame, no diagonal step past a blocked side neighbour), kept here as the reference, on many
// random grids: the search finds its very paths; an enemy takes its next cell where the way is
// the only shortest one, and otherwise a way as short and as clear of walls' corners.
#include "enemies/WayFinderCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Cell = WayFinderCP::Cell;
using Grid = WayFinderCP::Grid;
using Path = WayFinderCP::Path;

struct Node {
    int column;
    int row;
    int g;
    int h;
    int f() const { return g + h; }
};

// The open list exactly as the search was first written.
class ReferenceOpenList {
public:
    bool empty() const { return nodes.empty(); }
    std::size_t size() const { return nodes.size(); }
    void push(const Node& node)
    {
        nodes.push_back(node);
        siftUp(nodes.size() - 1, node);
    }
    Node pop()
    {
        const Node top = nodes.front();
        const Node last = nodes.back();
        nodes.pop_back();
        const std::size_t length = nodes.size();
        if (length == 0)
            return top;
        std::size_t hole = 0;
        std::size_t child = 0;
        while (child < (length - 1) / 2) {
            child = 2 * (child + 1);
            if (nodes[child].f() > nodes[child - 1].f())
                --child;
            nodes[hole] = nodes[child];
            hole = child;
        }
        if ((length & 1) == 0 && child == (length - 2) / 2) {
            child = 2 * (child + 1);
            nodes[hole] = nodes[child - 1];
            hole = child - 1;
        }
        siftUp(hole, last);
        return top;
    }

private:
    void siftUp(std::size_t hole, const Node& node)
    {
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / 2;
            if (!(nodes[parent].f() > node.f()))
                break;
            nodes[hole] = nodes[parent];
            hole = parent;
        }
        nodes[hole] = node;
    }
    std::vector<Node> nodes;
};

Path referencePath(Grid grid, const Cell& start, const Cell& goal)
{
    const int rows = static_cast<int>(grid.size());
    const int columns = rows > 0 ? static_cast<int>(grid[0].size()) : 0;
    const auto inside = [&](int column, int row) { return column >= 0 && column < columns && row >= 0 && row < rows; };
    if (!inside(start.first, start.second) || !inside(goal.first, goal.second))
        return {};
    const auto estimate = [&](int column, int row) {
        return std::abs(row - goal.second) + std::abs(column - goal.first);
    };
    std::vector<std::vector<int>> cost(rows, std::vector<int>(columns, INT_MAX));
    std::vector<std::vector<Cell>> parent(rows, std::vector<Cell>(columns, Cell{-1, -1}));
    cost[start.second][start.first] = 0;
    ReferenceOpenList open;
    open.push({start.first, start.second, 0, estimate(start.first, start.second)});
    while (true) {
        if (open.empty() || open.size() > 100)
            return {};
        const Node current = open.pop();
        if (current.column == goal.first && current.row == goal.second) {
            Path path;
            for (Cell cell = goal; cell != Cell{-1, -1}; cell = parent[cell.second][cell.first])
                path.push_back(cell);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int column = current.column + dx;
                const int row = current.row + dy;
                if (!inside(column, row) || grid[row][column] != 0)
                    continue;
                if (dx != 0 && dy != 0 && (grid[current.row][column] != 0 || grid[row][current.column] != 0))
                    continue;
                const int g = current.g + 1;
                if (g < cost[row][column]) {
                    cost[row][column] = g;
                    parent[row][column] = {current.column, current.row};
                    open.push({column, row, g, estimate(column, row)});
                }
            }
    }
}

Grid randomGrid(std::mt19937& random, int rows, int columns, int wallPercent)
{
    std::uniform_int_distribution<int> percent(0, 99);
    Grid grid(rows, std::vector<int>(columns, 0));
    for (auto& row : grid)
        for (int& cell : row)
            cell = percent(random) < wallPercent ? 100 : 0;
    return grid;
}

TEST(AStarEquivalence, SearchFindsThePathsOfTheReferenceOnRandomGrids)
{
    std::mt19937 random(20261216);
    int found = 0;
    int capped = 0;
    for (int round = 0; round < 3000; ++round) {
        const int rows = std::uniform_int_distribution<int>(1, 40)(random);
        const int columns = std::uniform_int_distribution<int>(1, 60)(random);
        const Grid grid = randomGrid(random, rows, columns, std::uniform_int_distribution<int>(0, 45)(random));
        // Now and then a cell just outside the grid.
        std::uniform_int_distribution<int> column(-1, columns), row(-1, rows);
        const Cell start{column(random), row(random)};
        const Cell goal{column(random), row(random)};
        const Path expected = referencePath(grid, start, goal);
        ASSERT_EQ(WayFinderCP::findPath(grid, start, goal), expected) << "round " << round;
        (expected.empty() ? capped : found) += 1;
    }
    EXPECT_GT(found, 500);
    EXPECT_GT(capped, 500);
}

// Steps to the goal from every cell by the reference's moves (no corner cut), and the number of
// shortest ways from each cell; -1 where the goal cannot be reached.
struct Distances {
    std::vector<std::vector<int>> steps;
    std::vector<std::vector<long long>> ways;
};

bool blockedIn(const Grid& grid, int column, int row)
{
    return row < 0 || row >= static_cast<int>(grid.size()) || column < 0 ||
           column >= static_cast<int>(grid[0].size()) || grid[row][column] != 0;
}

// Whether the reference search may step from one cell to its neighbour.
bool mayStep(const Grid& grid, const Cell& from, const Cell& to)
{
    if (blockedIn(grid, to.first, to.second))
        return false;
    const bool diagonal = to.first != from.first && to.second != from.second;
    return !diagonal || (!blockedIn(grid, to.first, from.second) && !blockedIn(grid, from.first, to.second));
}

Distances distancesTo(const Grid& grid, const Cell& goal)
{
    const int rows = static_cast<int>(grid.size());
    const int columns = static_cast<int>(grid[0].size());
    Distances d{std::vector<std::vector<int>>(rows, std::vector<int>(columns, -1)),
                std::vector<std::vector<long long>>(rows, std::vector<long long>(columns, 0))};
    std::vector<Cell> order = {goal};
    d.steps[goal.second][goal.first] = 0;
    d.ways[goal.second][goal.first] = 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Cell at = order[i];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Cell next(at.first + dx, at.second + dy);
                if ((dx == 0 && dy == 0) || !mayStep(grid, at, next))
                    continue;
                int& steps = d.steps[next.second][next.first];
                if (steps < 0) {
                    steps = d.steps[at.second][at.first] + 1;
                    order.push_back(next);
                }
                if (steps == d.steps[at.second][at.first] + 1)
                    d.ways[next.second][next.first] += d.ways[at.second][at.first];
            }
    }
    return d;
}

// An enemy on a random grid, its walls and other enemies changing between frames as a test (or a
// level editor) might change them. Its next cell must lie on a shortest way to the target, be no
// longer than the reference's way, and be the reference's own next cell where that way is the only
// shortest one; with no way at all the enemy stands.
TEST(AStarEquivalence, EnemyTakesTheReferenceWayOrOneAsShortWhenWallsAndEnemiesChange)
{
    constexpr int tile = 32;
    constexpr int rows = 12;
    constexpr int columns = 16;
    std::mt19937 random(7);
    auto enemy = makeNamedObject("Skeleton1");
    auto transformation = std::make_shared<TransformationCP>(sf::Vector2f(), enemy, "EnemyTransformationCP");
    auto steering = std::make_shared<SteeringCP>(enemy, "EnemySteeringCP");
    auto pathFinder = std::make_shared<WayFinderCP>(enemy, "EnemyWayFinderCP", Grid(rows, std::vector<int>(columns, 0)),
                                                    std::vector<std::pair<int, int>>{}, sf::Vector2f(), tile);
    enemy->addComponent(transformation);
    enemy->addComponent(pathFinder);
    enemy->addComponent(steering);

    std::uniform_int_distribution<int> anyColumn(0, columns - 1), anyRow(0, rows - 1), coin(0, 3);
    int unique = 0;
    int shorter = 0;
    int standing = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        if (coin(random) == 0) {
            std::vector<std::pair<int, int>> walls;
            for (int i = 0; i < 30; ++i)
                walls.emplace_back(anyRow(random), anyColumn(random));
            pathFinder->setBlockedCells(walls);
        }
        if (coin(random) == 0) {
            Grid grid = pathFinder->getGrid();
            grid[anyRow(random)][anyColumn(random)] = coin(random) == 0 ? 0 : 7;
            pathFinder->setGrid(grid);
        }
        std::vector<Cell> others;
        for (int i = 0; i < 4; ++i)
            others.emplace_back(anyColumn(random), anyRow(random));
        transformation->position = sf::Vector2f(static_cast<float>(anyColumn(random) * tile + 5),
                                                static_cast<float>(anyRow(random) * tile + 9));
        pathFinder->target =
            sf::Vector2f(static_cast<float>(anyColumn(random) * tile), static_cast<float>(anyRow(random) * tile));
        pathFinder->setOccupiedCells(others);
        pathFinder->update(0.f);

        Grid marked = pathFinder->getGrid();
        for (const auto& [row, column] : pathFinder->getBlockedCells())
            marked[row][column] = 100;
        for (const auto& [column, row] : pathFinder->occupiedCells)
            marked[row][column] = 100;
        const sf::Vector2f position = transformation->position;
        const Cell start(static_cast<int>(position.x / tile), static_cast<int>(position.y / tile));
        const Cell goal(static_cast<int>(pathFinder->target.x / tile), static_cast<int>(pathFinder->target.y / tile));
        const Path reference = referencePath(marked, start, goal);
        const sf::Vector2f next = steering->target;
        if (start == goal) {
            ASSERT_EQ(next, pathFinder->target) << "frame " << frame;
            continue;
        }
        // The reference never reaches a blocked goal; the enemy does not either.
        const Distances d = blockedIn(marked, goal.first, goal.second) ? Distances{} : distancesTo(marked, goal);
        int fewest = -1;
        long long ways = 0;
        for (int dy = -1; dy <= 1 && !d.steps.empty(); ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Cell to(start.first + dx, start.second + dy);
                if ((dx == 0 && dy == 0) || !mayStep(marked, start, to) || d.steps[to.second][to.first] < 0)
                    continue;
                const int steps = d.steps[to.second][to.first];
                if (fewest < 0 || steps < fewest) {
                    fewest = steps;
                    ways = 0;
                }
                if (steps == fewest)
                    ways += d.ways[to.second][to.first];
            }
        if (fewest < 0) {
            ASSERT_TRUE(reference.empty()) << "frame " << frame;
            ASSERT_EQ(next, position) << "frame " << frame << ": no way, yet the enemy moves";
            ++standing;
            continue;
        }
        ASSERT_NE(next, position) << "frame " << frame << ": a way, yet the enemy stands";
        const Cell taken((static_cast<int>(next.x) - tile / 2) / tile, (static_cast<int>(next.y) - tile / 2) / tile);
        ASSERT_EQ(next, sf::Vector2f(static_cast<float>(taken.first * tile + tile / 2),
                                     static_cast<float>(taken.second * tile + tile / 2)))
            << "frame " << frame;
        ASSERT_TRUE(std::abs(taken.first - start.first) <= 1 && std::abs(taken.second - start.second) <= 1)
            << "frame " << frame;
        ASSERT_TRUE(mayStep(marked, start, taken)) << "frame " << frame << ": into a wall or past its corner";
        ASSERT_EQ(d.steps[taken.second][taken.first], fewest) << "frame " << frame << ": not a shortest way";
        if (!reference.empty()) {
            ASSERT_LE(static_cast<std::size_t>(fewest) + 2, reference.size()) << "frame " << frame;
        }
        if (!reference.empty() && ways == 1 && reference.size() == static_cast<std::size_t>(fewest) + 2) {
            ASSERT_EQ(taken, reference[1]) << "frame " << frame;
            ++unique;
        } else if (!reference.empty() && reference.size() > static_cast<std::size_t>(fewest) + 2) {
            ++shorter;
        }
    }
    // The random frames cover every kind of answer.
    EXPECT_GT(unique, 20);
    EXPECT_GT(standing, 20);
    EXPECT_GT(shorter, 0);
}

} // namespace
