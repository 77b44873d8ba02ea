// The path finder keeps its tables and its marked walls from search to search. These tests hold
// it to the search as first written (fresh tables, the grid passed by value, every wall marked
// again each frame, no diagonal step past a blocked side neighbour), kept here as the reference,
// on many random grids.
#include "enemies/AStarCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Cell = AStarCP::Cell;
using Grid = AStarCP::Grid;
using Path = AStarCP::Path;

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
        ASSERT_EQ(AStarCP::findPath(grid, start, goal), expected) << "round " << round;
        (expected.empty() ? capped : found) += 1;
    }
    EXPECT_GT(found, 500);
    EXPECT_GT(capped, 500);
}

// An enemy on a random grid, its walls and other enemies changing between frames as a test (or a
// level editor) might change them; the steering target must be what the reference search gives.
TEST(AStarEquivalence, EnemyFollowsTheReferenceWhenWallsAndEnemiesChange)
{
    constexpr int tile = 32;
    constexpr int rows = 12;
    constexpr int columns = 16;
    std::mt19937 random(7);
    auto enemy = std::make_shared<GameObject>("Skeleton1");
    auto transformation = std::make_shared<TransformationCP>(sf::Vector2f(), enemy, "EnemyTransformationCP");
    auto steering = std::make_shared<SteeringCP>(enemy, "EnemySteeringCP");
    auto pathFinder = std::make_shared<AStarCP>(enemy, "EnemyAStarCP", Grid(rows, std::vector<int>(columns, 0)),
                                                std::vector<std::pair<int, int>>{}, sf::Vector2f(), tile);
    enemy->addComponent(transformation);
    enemy->addComponent(pathFinder);
    enemy->addComponent(steering);

    std::uniform_int_distribution<int> anyColumn(0, columns - 1), anyRow(0, rows - 1), coin(0, 3);
    for (int frame = 0; frame < 400; ++frame) {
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
        pathFinder->target = sf::Vector2f(static_cast<float>(anyColumn(random) * tile),
                                          static_cast<float>(anyRow(random) * tile));
        pathFinder->setOccupiedCells(others);
        pathFinder->update(0.f);

        Grid marked = pathFinder->getGrid();
        for (const auto& [row, column] : pathFinder->getBlockedCells())
            marked[row][column] = 100;
        for (const auto& [column, row] : pathFinder->occupiedCells)
            marked[row][column] = 100;
        const sf::Vector2f position = transformation->position;
        const Path path = referencePath(marked, {static_cast<int>(position.x / tile), static_cast<int>(position.y / tile)},
                                        {static_cast<int>(pathFinder->target.x / tile),
                                         static_cast<int>(pathFinder->target.y / tile)});
        const sf::Vector2f expected = path.size() == 1  ? pathFinder->target
                                      : path.size() < 2 ? position
                                                      : sf::Vector2f(static_cast<float>(path[1].first * tile + tile / 2),
                                                                     static_cast<float>(path[1].second * tile + tile / 2));
        ASSERT_EQ(steering->target, expected) << "frame " << frame;
    }
}

} // namespace
