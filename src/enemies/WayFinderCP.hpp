#pragma once

#include "enemies/FlowField.hpp"
#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <utility>
#include <vector>

// Finds an enemy's way to its target over the tile grid (eight neighbours, no diagonal step past a
// blocked side neighbour) every frame from the cell it stands on, and has its SteeringCP bring
// the centre of its collider to the centre of the next cell. The way is read from a flow field
// shared by every enemy heading for the same cell (see FlowField), so a frame costs what the
// enemies do, not how far the map reaches; findPath is the A* search it replaced, kept as the
// measure of a single way.
class WayFinderCP : public Component {
public:
    using Grid = std::vector<std::vector<int>>; // [row][column]; 0 free, anything else blocked
    using Cell = std::pair<int, int>;           // (column, row) unless said otherwise
    using Path = std::vector<Cell>;             // (column, row) from start to goal

    WayFinderCP(std::weak_ptr<GameObject> owner, std::string id, Grid grid,
                std::vector<std::pair<int, int>> blockedCells, const sf::Vector2f& target, int tileSize);

    void init() override {}
    void update(float dt) override;

    // The (column, row) cells of other enemies this frame; the enemy's own cell is dropped.
    void setOccupiedCells(const std::vector<Cell>& cells);
    // The next cell on a shortest way from the owner's cell to the target's, as steering gets it:
    // false when the owner stands on the target's cell or has no way there within the chase
    // distance. Reads the flow field for this frame's cells.
    bool nextCell(Cell& next);
    // The cell a character stands on: the one under the centre of its collider (under its
    // position when it has none), which is what meets the walls.
    static Cell standingCell(const GameObject& object, int tileSize);
    // Points the walk at the owner standing at `position` (its picture's corner, as its
    // transformation has it), rather than at a body's centre.
    void headFor(const sf::Vector2f& position);
    // Whether the owner could stand at `position`: the cell under its collider's centre there is
    // inside the grid and no wall.
    bool freeToStandAt(const sf::Vector2f& position);
    // The search reads grid and leaves it as it was.
    static Path findPath(const Grid& grid, const Cell& start, const Cell& goal);

    const Grid& getGrid() const { return wallsStale ? grid : walls->grid; }
    const std::vector<std::pair<int, int>>& getBlockedCells() const { return wallsStale ? blockedCells : walls->walls; }
    // The walls are marked once and kept, in one copy for all path finders built from the same grid
    // and walls; they change only through these.
    void setGrid(Grid cells);
    void setBlockedCells(std::vector<std::pair<int, int>> cells);

    // Which way the enemy goes about its target: towards it (the chase), away from it along the
    // same field read backwards (an archer keeping its distance), or nowhere (it stands).
    enum class Heading { Towards, Away, Still };

    // The next cell away from the target, as steering gets it: false when no neighbour lies
    // farther from the target by the field (a corner, or beyond the chase distance).
    bool awayCell(Cell& next);

    sf::Vector2f target;
    Heading heading = Heading::Towards;
    // Whether the walker turns only on its cells' middles, so its body never sweeps over a wall's
    // corner (an archer); otherwise it heads for the next cell as soon as it has entered one.
    bool keepsToCells = false;
    std::vector<Cell> occupiedCells; // (column, row)
    int tileSize;

    // The tables every path finder's searches share, defined beside the search.
    struct SearchScratch;

private:
    struct FieldEntry;
    // A grid with its walls marked, shared by the path finders built from the same grid and walls
    // (every enemy of a level): one copy to keep in the cache instead of one per enemy.
    struct MarkedWalls {
        Grid grid;
        std::vector<std::pair<int, int>> walls;
        Grid marked;
        // The flow fields of the last goals and enemy cells, most recently used first.
        std::vector<std::shared_ptr<FieldEntry>> fields;
    };
    // Points walls at the marked grid made from grid and blockedCells as they are now, unless it
    // already does.
    void markWalls();
    // The owner's cell and its target's, with the walls marked; false when either lies outside
    // the grid (or there is no grid).
    bool startAndGoal(Cell& start, Cell& goal);
    // Where a walker whose collider's middle is `middle` heads for the next cell: that cell's
    // middle, or first its own cell's middle when it keeps to its cells and is off it.
    sf::Vector2f towardsCell(const sf::Vector2f& middle, const Cell& next) const;
    // Finds the next cell from the object's and hands it to its steering.
    void steer(const GameObject& object);
    // The walls or this frame's enemies take the cell; cells outside the grid count as taken.
    bool blocked(int column, int row) const;
    // The field towards goal with this frame's enemies as obstacles, computed when no field kept
    // is one.
    const FlowField& fieldTowards(const Cell& goal);
    bool insideGrid(const Cell& cell) const;

    // The grid and walls given, until marked: from then on walls holds them (a map of a million
    // cells would otherwise keep megabytes in every enemy).
    Grid grid;
    std::vector<std::pair<int, int>> blockedCells; // (row, column)
    std::shared_ptr<MarkedWalls> walls;
    // Every cell of the last setOccupiedCells, this enemy's own included: the same list for every
    // enemy in a frame, so that they share one field (an enemy's own cell never lies on its way).
    std::vector<Cell> reportedCells;
    // Set when grid or blockedCells changed since walls was found for them.
    bool wallsStale = true;
};
