#include "enemies/AStarCP.hpp"

#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Any non-zero value blocks; walls and other enemies get the same mark.
constexpr int blockedMark = 100;
// A search whose open list grows past this many nodes counts as unreachable: it bounds the
// work of one enemy in one frame.
constexpr std::size_t openListCap = 100;
// Every step costs one, diagonal or not, so the Manhattan estimate favours diagonals.
constexpr int stepCost = 1;
constexpr int unreached = INT_MAX;

struct Node {
    int column;
    int row;
    int g;
    int h;
    int f() const { return g + h; }
};

// An array min-heap on f. Its push and pop orders among equal f are part of how enemies walk
// (which of two equally good paths they take), so they are written out rather than left to
// whatever the standard library's heap happens to do.
class OpenList {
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

        // Walk the hole from the root down to a leaf, always towards the smaller child and to
        // the right one on a tie, then drop the former last node into it.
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

AStarCP::Cell cellOf(const sf::Vector2f& position, int tileSize)
{
    const float size = static_cast<float>(tileSize);
    return {static_cast<int>(position.x / size), static_cast<int>(position.y / size)};
}

} // namespace

AStarCP::AStarCP(std::weak_ptr<GameObject> ownerObject, std::string name, Grid emptyGrid,
                 std::vector<std::pair<int, int>> walls, const sf::Vector2f& start, int cellSize)
    : Component(std::move(ownerObject), std::move(name)), grid(std::move(emptyGrid)), target(start),
      blockedCells(std::move(walls)), tileSize(cellSize)
{
}

void AStarCP::setOccupiedCells(const std::vector<Cell>& cells)
{
    auto object = owner.lock();
    if (!object || tileSize <= 0)
        return;
    const Cell own = cellOf(object->getComponent<TransformationCP>()->getPosition(), tileSize);
    occupiedCells.clear();
    for (const Cell& cell : cells)
        if (cell != own)
            occupiedCells.push_back(cell);
}

void AStarCP::update(float)
{
    // The marks go into a copy: written into grid itself they would never leave, and a cell
    // another enemy once stood on would stay blocked for the rest of the level.
    searchGrid = grid;
    const auto mark = [this](int row, int column) {
        if (row >= 0 && row < static_cast<int>(searchGrid.size()) && column >= 0 &&
            column < static_cast<int>(searchGrid[row].size()))
            searchGrid[row][column] = blockedMark;
    };
    for (const auto& [row, column] : blockedCells)
        mark(row, column);
    for (const auto& [column, row] : occupiedCells)
        mark(row, column);

    auto object = owner.lock();
    if (!object)
        return;
    const sf::Vector2f position = object->getComponent<TransformationCP>()->getPosition();
    auto steering = object->getComponent<SteeringCP>();
    if (!steering)
        return;
    if (tileSize <= 0) {
        steering->target = position;
        return;
    }

    const Path path = findPath(searchGrid, cellOf(position, tileSize), cellOf(target, tileSize));
    if (path.size() < 2) {
        steering->target = position;
        return;
    }
    const auto [column, row] = path[1];
    steering->target = sf::Vector2f(static_cast<float>(column * tileSize + tileSize / 2),
                                    static_cast<float>(row * tileSize + tileSize / 2));
}

AStarCP::Path AStarCP::findPath(Grid grid, const Cell& start, const Cell& goal)
{
    const int rows = static_cast<int>(grid.size());
    const int columns = rows > 0 ? static_cast<int>(grid[0].size()) : 0;
    const auto inside = [rows, columns](int column, int row) {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    };
    const auto [startColumn, startRow] = start;
    const auto [goalColumn, goalRow] = goal;
    if (!inside(startColumn, startRow) || !inside(goalColumn, goalRow))
        return {};
    const auto estimate = [goalColumn = goalColumn, goalRow = goalRow](int column, int row) {
        return std::abs(row - goalRow) + std::abs(column - goalColumn);
    };

    std::vector<std::vector<int>> cost(rows, std::vector<int>(columns, unreached));
    std::vector<std::vector<Cell>> parent(rows, std::vector<Cell>(columns, Cell{-1, -1}));
    cost[startRow][startColumn] = 0;

    OpenList open;
    open.push({startColumn, startRow, 0, estimate(startColumn, startRow)});
    while (true) {
        if (open.empty() || open.size() > openListCap)
            return {};
        const Node current = open.pop();
        if (current.column == goalColumn && current.row == goalRow) {
            Path path;
            for (Cell cell = goal; cell != Cell{-1, -1}; cell = parent[cell.second][cell.first])
                path.push_back(cell);
            std::reverse(path.begin(), path.end());
            return path;
        }
        // No closed set: a cell reached more cheaply later is pushed again, and the dearer
        // copy still gets expanded when it comes up.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int column = current.column + dx;
                const int row = current.row + dy;
                if (!inside(column, row) || grid[row][column] != 0)
                    continue;
                const int g = current.g + stepCost;
                if (g < cost[row][column]) {
                    cost[row][column] = g;
                    parent[row][column] = {current.column, current.row};
                    open.push({column, row, g, estimate(column, row)});
                }
            }
        }
    }
}
