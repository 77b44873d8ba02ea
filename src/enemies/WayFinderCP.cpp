#include "enemies/WayFinderCP.hpp"

#include "core/Locator.hpp"

#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Any non-zero value blocks; walls and other enemies get the same mark.
constexpr int blockedMark = 100;
// A search whose open list grows past this many nodes counts as unreachable: it bounds the
// work of one search.
constexpr std::size_t openListCap = 100;
// Every step costs one, diagonal or not, so the Manhattan estimate favours diagonals.
constexpr int stepCost = 1;
constexpr int unreached = INT_MAX;
// Flow fields kept for the goals of the last frames: one per player chased, with room to spare.
constexpr std::size_t keptFields = 8;
// A walker that keeps to its cells counts as on its cell's middle this close to it.
constexpr float cellMiddleSlackPixels = 2.f;

struct Node {
    int column;
    int row;
    int g;
    int fScore; // g plus the estimate to the goal
    int f() const { return fScore; }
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

// The caller's grid as it is: every neighbour is tested against the edges.
struct NestedGrid {
    const WayFinderCP::Grid& cells;
    int rows;
    int columns;

    std::size_t size() const { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns); }
    std::ptrdiff_t rowStep() const { return columns; }
    std::size_t indexOf(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }
    WayFinderCP::Cell cellAt(std::size_t index) const
    {
        return {static_cast<int>(index % static_cast<std::size_t>(columns)),
                static_cast<int>(index / static_cast<std::size_t>(columns))};
    }
    bool free(int column, int row) const
    {
        return column >= 0 && column < columns && row >= 0 && row < rows &&
               cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == 0;
    }
};

// What the search knows of one cell. A cell's entry counts only when its stamp is this search's;
// the others read as unreached, with no parent, without a pass over the whole grid to say so.
struct Visit {
    unsigned int stamp;
    int cost;
    std::ptrdiff_t parent; // index of the parent cell, or -1
};

} // namespace

// The scratch of path finding, shared by every search in the program on purpose: one set of
// tables reused by all of them stops allocating once it has grown to the largest grid searched.
// No search reads what another left behind (a visit counts only under its own search's stamp;
// the open list starts empty), so the sharing changes no path. It lives from the first search to
// the end of the program; the marked grids it lists (with their flow fields) are held weakly and
// go with the last path finder that uses them.
struct WayFinderCP::SearchScratch {
    // What the searches know of each cell, and the stamp of the search under way.
    std::vector<Visit> visits;
    unsigned int search = 0;
    OpenList open;
    // The marked grids in use, so that path finders built from the same grid and walls share one.
    std::vector<std::weak_ptr<MarkedWalls>> markedWalls;
};

// A flow field and the enemy cells it was computed with (its goal is its own).
struct WayFinderCP::FieldEntry {
    FlowField field;
    std::vector<Cell> obstacles;
};

namespace {

WayFinderCP::SearchScratch& searchScratch() { return Locator::get<WayFinderCP::SearchScratch>(); }

int estimate(int column, int row, WayFinderCP::Cell goal)
{
    return std::abs(row - goal.second) + std::abs(column - goal.first);
}

// A blocked cell is never pushed, so a blocked goal other than the start is never reached: the
// search could only run until its list empties or passes the cap, and then find nothing. That is
// common (an enemy standing on the player blocks the player's cell for the others) and the
// costliest case, so it is answered before any search.
template <typename Layout>
bool goalIsBlocked(const Layout& grid, const WayFinderCP::Cell& start, const WayFinderCP::Cell& goal)
{
    return start != goal && !grid.free(goal.first, goal.second);
}

// A new stamp for the visits (the table grown to the grid first), and the start alone open.
template <typename Layout>
void startSearch(WayFinderCP::SearchScratch& scratch, const Layout& grid, const WayFinderCP::Cell& start,
                 const WayFinderCP::Cell& goal)
{
    if (scratch.visits.size() < grid.size()) {
        scratch.visits.assign(grid.size(), Visit{0, unreached, -1});
        scratch.search = 0;
    }
    if (++scratch.search == 0) {
        for (Visit& visit : scratch.visits)
            visit.stamp = 0;
        scratch.search = 1;
    }
    scratch.visits[grid.indexOf(start.first, start.second)] = {scratch.search, 0, -1};
    scratch.open.clear();
    scratch.open.push({start.first, start.second, 0, estimate(start.first, start.second, goal)});
}

// The way from the start to the cell at `index`, read back along the parents.
template <typename Layout>
WayFinderCP::Path tracePath(const std::vector<Visit>& visits, const Layout& grid, std::size_t index)
{
    WayFinderCP::Path path;
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(index); at >= 0;
         at = visits[static_cast<std::size_t>(at)].parent)
        path.push_back(grid.cellAt(static_cast<std::size_t>(at)));
    std::reverse(path.begin(), path.end());
    return path;
}

// Opens every neighbour of `current` that is free and reached more cheaply than before. No
// closed set: a cell reached more cheaply later is pushed again, and the dearer copy still gets
// expanded when it comes up.
template <typename Layout>
void openNeighbours(WayFinderCP::SearchScratch& scratch, const Layout& grid, const Node& current,
                    std::size_t currentIndex, WayFinderCP::Cell goal)
{
    const int g = current.g + stepCost;
    const std::ptrdiff_t rowStep = grid.rowStep();
    const unsigned int search = scratch.search;
    Visit* const visits = scratch.visits.data();
    OpenList& open = scratch.open;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const int column = current.column + dx;
            const int row = current.row + dy;
            if (!grid.free(column, row))
                continue;
            // A diagonal step past a blocked side neighbour would take the enemy's body over the
            // corner of that cell: it walks round instead.
            if (dx != 0 && dy != 0 && (!grid.free(column, current.row) || !grid.free(current.column, row)))
                continue;
            Visit& visit = visits[currentIndex + static_cast<std::size_t>(dy * rowStep + dx)];
            if (visit.stamp != search || g < visit.cost) {
                visit = {search, g, static_cast<std::ptrdiff_t>(currentIndex)};
                open.push({column, row, g, g + estimate(column, row, goal)});
            }
        }
    }
}

// The eight-neighbour search of WayFinderCP::findPath on either layout; start and goal lie inside.
// An open list that empties or grows past the cap means no way.
template <typename Layout>
WayFinderCP::Path searchPath(const Layout& grid, const WayFinderCP::Cell& start, const WayFinderCP::Cell& goal)
{
    if (goalIsBlocked(grid, start, goal))
        return {};
    WayFinderCP::SearchScratch& scratch = searchScratch();
    startSearch(scratch, grid, start, goal);
    while (!scratch.open.empty() && scratch.open.size() <= openListCap) {
        const Node current = scratch.open.pop();
        const std::size_t currentIndex = grid.indexOf(current.column, current.row);
        if (current.column == goal.first && current.row == goal.second)
            return tracePath(scratch.visits, grid, currentIndex);
        openNeighbours(scratch, grid, current, currentIndex, goal);
    }
    return {};
}

WayFinderCP::Cell cellOf(const sf::Vector2f& position, int tileSize)
{
    const float size = static_cast<float>(tileSize);
    return {static_cast<int>(position.x / size), static_cast<int>(position.y / size)};
}

// From an object's position to the centre of its collider.
sf::Vector2f colliderCentreOffset(const GameObject& object)
{
    const auto* collider = object.findComponent<RectCollisionCP>();
    if (!collider)
        return {0.f, 0.f};
    return {collider->bounds.width * 0.5f, collider->bounds.height * 0.5f};
}

} // namespace

WayFinderCP::WayFinderCP(std::weak_ptr<GameObject> ownerObject, std::string name, Grid emptyGrid,
                         std::vector<std::pair<int, int>> wallCells, const sf::Vector2f& start, int cellSize)
    : Component(std::move(ownerObject), std::move(name)), target(start), tileSize(cellSize), grid(std::move(emptyGrid)),
      blockedCells(std::move(wallCells))
{
    markWalls();
}

void WayFinderCP::setGrid(Grid cells)
{
    if (!wallsStale)
        blockedCells = walls->walls;
    grid = std::move(cells);
    wallsStale = true;
}

void WayFinderCP::setBlockedCells(std::vector<std::pair<int, int>> cells)
{
    if (!wallsStale)
        grid = walls->grid;
    blockedCells = std::move(cells);
    wallsStale = true;
}

WayFinderCP::Cell WayFinderCP::standingCell(const GameObject& object, int tileSize)
{
    auto* transformation = object.findComponent<TransformationCP>();
    const sf::Vector2f position = transformation ? transformation->position : sf::Vector2f();
    return cellOf(position + colliderCentreOffset(object), tileSize);
}

void WayFinderCP::headFor(const sf::Vector2f& position)
{
    auto object = owner.lock();
    target = position + (object ? colliderCentreOffset(*object) : sf::Vector2f());
}

bool WayFinderCP::freeToStandAt(const sf::Vector2f& position)
{
    auto object = owner.lock();
    if (!object || tileSize <= 0)
        return false;
    markWalls();
    const Cell cell = cellOf(position + colliderCentreOffset(*object), tileSize);
    return insideGrid(cell) &&
           walls->marked[static_cast<std::size_t>(cell.second)][static_cast<std::size_t>(cell.first)] == 0;
}

void WayFinderCP::setOccupiedCells(const std::vector<Cell>& cells)
{
    auto object = owner.lock();
    if (!object || tileSize <= 0)
        return;
    const Cell own = standingCell(*object, tileSize);
    reportedCells = cells;
    occupiedCells.clear();
    for (const Cell& cell : cells)
        if (cell != own)
            occupiedCells.push_back(cell);
}

void WayFinderCP::markWalls()
{
    // The walls never move in a level, so they are marked once for all its enemies, and looked
    // up again only when they were changed: comparing them with what the marks were made from,
    // every frame for every enemy, costs as much as the searches themselves on a map with a
    // wide rock margin, whose walls run to thousands of cells.
    if (walls && !wallsStale)
        return;
    wallsStale = false;
    // What walls is found or made from is kept there alone.
    struct Release {
        Grid& grid;
        std::vector<std::pair<int, int>>& cells;
        ~Release()
        {
            Grid().swap(grid);
            std::vector<std::pair<int, int>>().swap(cells);
        }
    } release{grid, blockedCells};
    const auto madeFrom = [this](const MarkedWalls& entry) {
        return entry.grid == grid && entry.walls.size() == blockedCells.size() &&
               (blockedCells.empty() || std::memcmp(entry.walls.data(), blockedCells.data(),
                                                    blockedCells.size() * sizeof(blockedCells[0])) == 0);
    };
    if (walls && madeFrom(*walls))
        return;
    auto& shared = searchScratch().markedWalls;
    shared.erase(std::remove_if(shared.begin(), shared.end(), [](const auto& entry) { return entry.expired(); }),
                 shared.end());
    for (const auto& entry : shared) {
        auto candidate = entry.lock();
        if (candidate && candidate != walls && madeFrom(*candidate)) {
            walls = std::move(candidate);
            return;
        }
    }
    auto made = std::make_shared<MarkedWalls>();
    made->marked = grid;
    for (const auto& [row, column] : blockedCells) {
        if (row < 0 || row >= static_cast<int>(made->marked.size()) || column < 0)
            continue;
        auto& markedRow = made->marked[static_cast<std::size_t>(row)];
        if (column < static_cast<int>(markedRow.size()))
            markedRow[static_cast<std::size_t>(column)] = blockedMark;
    }
    made->grid = std::move(grid);
    made->walls = std::move(blockedCells);
    shared.push_back(made);
    walls = std::move(made);
}

void WayFinderCP::update(float)
{
    markWalls();
    if (auto object = owner.lock())
        steer(*object);
}

bool WayFinderCP::insideGrid(const Cell& cell) const
{
    const auto& marked = walls->marked;
    const int rows = static_cast<int>(marked.size());
    const int columns = rows > 0 ? static_cast<int>(marked[0].size()) : 0;
    return cell.first >= 0 && cell.first < columns && cell.second >= 0 && cell.second < rows;
}

bool WayFinderCP::blocked(int column, int row) const
{
    const auto& marked = walls->marked;
    if (row < 0 || row >= static_cast<int>(marked.size()) || column < 0 ||
        column >= static_cast<int>(marked[static_cast<std::size_t>(row)].size()))
        return true;
    if (marked[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != 0)
        return true;
    return std::find(reportedCells.begin(), reportedCells.end(), Cell(column, row)) != reportedCells.end();
}

const FlowField& WayFinderCP::fieldTowards(const Cell& goal)
{
    // Every enemy of a frame asks with the same goal and the same cells, so the first computes
    // the field and the others read it; it is computed again only when the player or one of the
    // reported enemies changes cell.
    auto& fields = walls->fields;
    auto kept = std::find_if(fields.begin(), fields.end(), [&](const std::shared_ptr<FieldEntry>& entry) {
        return entry->field.goal() == goal && entry->obstacles == reportedCells;
    });
    if (kept == fields.end()) {
        std::shared_ptr<FieldEntry> entry;
        if (fields.size() < keptFields) {
            entry = std::make_shared<FieldEntry>();
            fields.push_back(entry);
        } else {
            entry = fields.back();
        }
        entry->obstacles = reportedCells;
        const int rows = static_cast<int>(walls->marked.size());
        const int columns = rows > 0 ? static_cast<int>(walls->marked[0].size()) : 0;
        entry->field.compute(rows, columns, goal, [this](int column, int row) { return blocked(column, row); });
        kept = fields.end() - 1;
    }
    // The most recently used first: the least recently used is the one to replace.
    std::rotate(fields.begin(), kept, kept + 1);
    return fields.front()->field;
}

bool WayFinderCP::startAndGoal(Cell& start, Cell& goal)
{
    auto object = owner.lock();
    if (!object || tileSize <= 0)
        return false;
    markWalls();
    start = standingCell(*object, tileSize);
    goal = cellOf(target, tileSize);
    return insideGrid(start) && insideGrid(goal);
}

bool WayFinderCP::nextCell(Cell& next)
{
    Cell start;
    Cell goal;
    if (!startAndGoal(start, goal) || start == goal)
        return false;
    // A wall or another enemy on the target's cell keeps this one from it.
    if (walls->marked[static_cast<std::size_t>(goal.second)][static_cast<std::size_t>(goal.first)] != 0 ||
        std::find(occupiedCells.begin(), occupiedCells.end(), goal) != occupiedCells.end())
        return false;
    return fieldTowards(goal).nextCell(
        start, [this](int column, int row) { return blocked(column, row); }, next);
}

bool WayFinderCP::awayCell(Cell& next)
{
    Cell start;
    Cell goal;
    if (!startAndGoal(start, goal))
        return false;
    return fieldTowards(goal).fartherCell(
        start, [this](int column, int row) { return blocked(column, row); }, next);
}

void WayFinderCP::steer(const GameObject& object)
{
    auto* transformation = object.findComponent<TransformationCP>();
    auto* steering = object.findComponent<SteeringCP>();
    if (!transformation || !steering)
        return;
    const sf::Vector2f position = transformation->getPosition();
    if (tileSize <= 0 || heading == Heading::Still) {
        steering->target = position;
        return;
    }

    const sf::Vector2f centre = colliderCentreOffset(object);
    if (heading == Heading::Away) {
        Cell away;
        steering->target = awayCell(away) ? towardsCell(position + centre, away) - centre : position;
        return;
    }
    const Cell start = cellOf(position + centre, tileSize);
    // On the target's own cell the enemy closes in on the target itself: it stands only when it
    // has no way there.
    if (start == cellOf(target, tileSize) && insideGrid(start)) {
        steering->target = target - centre;
        return;
    }
    Cell next;
    if (!nextCell(next)) {
        steering->target = position;
        return;
    }
    if (keepsToCells) {
        steering->target = towardsCell(position + centre, next) - centre;
        return;
    }
    const auto [column, row] = next;
    steering->target = sf::Vector2f(static_cast<float>(column * tileSize + tileSize / 2),
                                    static_cast<float>(row * tileSize + tileSize / 2)) -
                       centre;
}

sf::Vector2f WayFinderCP::towardsCell(const sf::Vector2f& middle, const Cell& next) const
{
    const auto middleOf = [this](const Cell& cell) {
        return sf::Vector2f(static_cast<float>(cell.first * tileSize + tileSize / 2),
                            static_cast<float>(cell.second * tileSize + tileSize / 2));
    };
    const sf::Vector2f goal = middleOf(next);
    if (!keepsToCells)
        return goal;
    // Off the middle of its own cell across the way it is about to go, the walker first comes
    // back to that middle: a turn taken at a cell's edge would sweep its body over the corner
    // of the wall beside it.
    const Cell own = cellOf(middle, tileSize);
    const sf::Vector2f ownMiddle = middleOf(own);
    const bool acrossX = next.first == own.first || next.second != own.second;
    const bool acrossY = next.second == own.second || next.first != own.first;
    const bool offX = acrossX && std::abs(middle.x - ownMiddle.x) > cellMiddleSlackPixels;
    const bool offY = acrossY && std::abs(middle.y - ownMiddle.y) > cellMiddleSlackPixels;
    if (offX || offY)
        return sf::Vector2f(offX ? ownMiddle.x : middle.x, offY ? ownMiddle.y : middle.y);
    return goal;
}

WayFinderCP::Path WayFinderCP::findPath(const Grid& grid, const Cell& start, const Cell& goal)
{
    const int rows = static_cast<int>(grid.size());
    const int columns = rows > 0 ? static_cast<int>(grid[0].size()) : 0;
    const auto inside = [rows, columns](const Cell& cell) {
        return cell.first >= 0 && cell.first < columns && cell.second >= 0 && cell.second < rows;
    };
    if (!inside(start) || !inside(goal))
        return {};
    return searchPath(NestedGrid{grid, rows, columns}, start, goal);
}
