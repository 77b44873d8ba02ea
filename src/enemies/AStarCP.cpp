#include "enemies/AStarCP.hpp"

#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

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
    void clear() { nodes.clear(); }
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

void AStarCP::markWalls()
{
    // The walls never move in a level, so they are marked once. Comparing with what they were
    // made from costs a fraction of marking a thousand cells again.
    const auto sameWalls = [this] {
        return wallsMarked.size() == blockedCells.size() &&
               (blockedCells.empty() || std::memcmp(wallsMarked.data(), blockedCells.data(),
                                                    blockedCells.size() * sizeof(blockedCells[0])) == 0);
    };
    if (wallsReady && gridMarked == grid && sameWalls())
        return;
    searchGrid = grid;
    for (const auto& [row, column] : blockedCells)
        if (row >= 0 && row < static_cast<int>(searchGrid.size()) && column >= 0 &&
            column < static_cast<int>(searchGrid[row].size()))
            searchGrid[row][column] = blockedMark;
    gridMarked = grid;
    wallsMarked = blockedCells;
    wallsReady = true;
}

void AStarCP::update(float)
{
    // The marks go into a copy: written into grid itself they would never leave, and a cell
    // another enemy once stood on would stay blocked for the rest of the level. The enemies' marks
    // are taken out again after the search, each cell getting back what it held.
    markWalls();
    struct Mark {
        int row;
        int column;
        int before;
    };
    static std::vector<Mark> marks;
    marks.clear();
    for (const auto& [column, row] : occupiedCells)
        if (row >= 0 && row < static_cast<int>(searchGrid.size()) && column >= 0 &&
            column < static_cast<int>(searchGrid[row].size())) {
            int& cell = searchGrid[row][column];
            marks.push_back({row, column, cell});
            cell = blockedMark;
        }

    if (auto object = owner.lock())
        steer(*object);

    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
        searchGrid[mark->row][mark->column] = mark->before;
}

void AStarCP::steer(const GameObject& object)
{
    const sf::Vector2f position = object.findComponent<TransformationCP>()->getPosition();
    auto* steering = object.findComponent<SteeringCP>();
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

AStarCP::Path AStarCP::findPath(const Grid& grid, const Cell& start, const Cell& goal)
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

    // Every enemy searches every frame, so the tables live on between searches. A cell's cost and
    // parent count only when its stamp is this search's; the others read as unreached, with no
    // parent, without a pass over the whole grid to say so.
    static std::vector<unsigned int> stamp;
    static std::vector<int> cost;
    static std::vector<int> parent; // row * columns + column of the parent, or -1
    static unsigned int search = 0;
    const std::size_t cellCount = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    if (stamp.size() < cellCount) {
        stamp.assign(cellCount, 0);
        cost.resize(cellCount);
        parent.resize(cellCount);
        search = 0;
    }
    if (++search == 0) {
        std::fill(stamp.begin(), stamp.end(), 0u);
        search = 1;
    }
    const auto indexOf = [columns](int column, int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    };
    const auto costAt = [&](std::size_t index) { return stamp[index] == search ? cost[index] : unreached; };
    const std::size_t startIndex = indexOf(startColumn, startRow);
    stamp[startIndex] = search;
    cost[startIndex] = 0;
    parent[startIndex] = -1;

    static OpenList open;
    open.clear();
    open.push({startColumn, startRow, 0, estimate(startColumn, startRow)});
    while (true) {
        if (open.empty() || open.size() > openListCap)
            return {};
        const Node current = open.pop();
        if (current.column == goalColumn && current.row == goalRow) {
            Path path;
            for (int index = static_cast<int>(indexOf(goalColumn, goalRow)); index >= 0;
                 index = parent[static_cast<std::size_t>(index)])
                path.emplace_back(index % columns, index / columns);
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
                const std::size_t index = indexOf(column, row);
                if (g < costAt(index)) {
                    stamp[index] = search;
                    cost[index] = g;
                    parent[index] = static_cast<int>(indexOf(current.column, current.row));
                    open.push({column, row, g, estimate(column, row)});
                }
            }
        }
    }
}
