#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <utility>
#include <vector>

// Finds an enemy's way to its target over the tile grid (eight neighbours, A*, no diagonal step
// past a blocked side neighbour) every frame from the cell it stands on, and has its SteeringCP
// bring the centre of its collider to the centre of the next cell.
class AStarCP : public Component {
public:
    using Grid = std::vector<std::vector<int>>;  // [row][column]; 0 free, anything else blocked
    using Cell = std::pair<int, int>;            // (column, row) unless said otherwise
    using Path = std::vector<Cell>;              // (column, row) from start to goal

    AStarCP(std::weak_ptr<GameObject> owner, std::string id, Grid grid, std::vector<std::pair<int, int>> blockedCells,
            const sf::Vector2f& target, int tileSize);

    void init() override {}
    void update(float dt) override;

    // The (column, row) cells of other enemies this frame; the enemy's own cell is dropped.
    void setOccupiedCells(const std::vector<Cell>& cells);
    // The cell a character stands on: the one under the centre of its collider (under its
    // position when it has none), which is what meets the walls.
    static Cell standingCell(const GameObject& object, int tileSize);
    // The search reads grid and leaves it as it was.
    static Path findPath(const Grid& grid, const Cell& start, const Cell& goal);

    const Grid& getGrid() const { return grid; }
    const std::vector<std::pair<int, int>>& getBlockedCells() const { return blockedCells; }
    // The walls are marked once and kept; they change only through these.
    void setGrid(Grid cells);
    void setBlockedCells(std::vector<std::pair<int, int>> cells);

    sf::Vector2f target;
    std::vector<Cell> occupiedCells; // (column, row)
    int tileSize;

    // The tables every path finder's searches share, defined beside the search.
    struct SearchScratch;

private:
    // A grid with its walls marked, shared by the path finders built from the same grid and walls
    // (every enemy of a level): one copy to keep in the cache instead of one per enemy.
    struct MarkedWalls {
        Grid grid;
        std::vector<std::pair<int, int>> walls;
        Grid marked;
        // marked again, row after row inside a frame of blocked cells, for a search without edge
        // tests; only when every row is as long as the first.
        std::vector<int> framed;
        bool rectangular = false;
    };
    // Points walls at the marked grid made from grid and blockedCells as they are now, unless it
    // already does.
    void markWalls();
    // Searches from the object's cell and hands the next cell to its steering.
    void steer(const GameObject& object);
    // findPath over the marked walls and this frame's enemies.
    Path search(const Cell& start, const Cell& goal) const;

    Grid grid;
    std::vector<std::pair<int, int>> blockedCells; // (row, column)
    std::shared_ptr<MarkedWalls> walls;
    // Set when grid or blockedCells changed since walls was found for them.
    bool wallsStale = true;
};
