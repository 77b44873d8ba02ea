#pragma once

#include <SFML/System/Vector2.hpp>

#include <utility>
#include <vector>

// The wall tiles of a level as an arrow and an archer's eye meet them: the same cells the enemies
// find their way round. Without tiles (a tile size of 0) nothing is a wall.
class WallGrid {
public:
    // gridSize (rows, columns) and wall cells (row, column), as the level builder notes them.
    WallGrid(std::pair<int, int> gridSize, const std::vector<std::pair<int, int>>& wallCells, int cellSize);

    // Whether the cell is a wall; a cell outside the grid counts as one.
    bool wall(int column, int row) const;
    // Whether the world point lies in a wall cell.
    bool wallAt(const sf::Vector2f& point) const;
    // Whether the straight line from `from` to `to` passes through no wall cell. A line that runs
    // exactly through the corner where two cells meet passes through both.
    bool clearLine(const sf::Vector2f& from, const sf::Vector2f& to) const;
    // The first point of the line from `from` to `to` inside a wall cell, where an arrow flying
    // along it strikes; false when the line is clear.
    bool firstWall(const sf::Vector2f& from, const sf::Vector2f& to, sf::Vector2f& struck) const;

    int tileSize() const { return cellPixels; }

private:
    int rows = 0;
    int columns = 0;
    int cellPixels = 0;
    std::vector<char> walls; // row after row; 1 for a wall
};
