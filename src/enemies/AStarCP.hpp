#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <utility>
#include <vector>

// Finds an enemy's way to its target over the tile grid (eight neighbours, A*) every frame and
// hands the centre of the next cell to the enemy's SteeringCP.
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
    // The search reads grid and leaves it as it was.
    static Path findPath(const Grid& grid, const Cell& start, const Cell& goal);

    Grid grid;
    sf::Vector2f target;
    std::vector<std::pair<int, int>> blockedCells; // (row, column)
    std::vector<Cell> occupiedCells;               // (column, row)
    int tileSize;

private:
    // Makes searchGrid grid with the walls marked, unless it already is.
    void markWalls();
    // Searches from the object's cell and hands the next cell to its steering.
    void steer(const GameObject& object);

    // grid with the walls marked, and with this frame's enemies while a search runs.
    Grid searchGrid;
    // What searchGrid was made from, to see when grid or blockedCells have been changed.
    Grid gridMarked;
    std::vector<std::pair<int, int>> wallsMarked;
    bool wallsReady = false;
};
