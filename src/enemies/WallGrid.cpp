#include "enemies/WallGrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

WallGrid::WallGrid(std::pair<int, int> gridSize, const std::vector<std::pair<int, int>>& wallCells, int cellSize)
    : rows(std::max(gridSize.first, 0)), columns(std::max(gridSize.second, 0)), cellPixels(cellSize),
      walls(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0)
{
    for (const auto& [row, column] : wallCells)
        if (row >= 0 && row < rows && column >= 0 && column < columns)
            walls[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(column)] = 1;
}

bool WallGrid::wall(int column, int row) const
{
    if (cellPixels <= 0)
        return false;
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        return true;
    return walls[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)] != 0;
}

bool WallGrid::wallAt(const sf::Vector2f& point) const
{
    if (cellPixels <= 0)
        return false;
    const float size = static_cast<float>(cellPixels);
    return wall(static_cast<int>(std::floor(point.x / size)), static_cast<int>(std::floor(point.y / size)));
}

bool WallGrid::clearLine(const sf::Vector2f& from, const sf::Vector2f& to) const
{
    sf::Vector2f struck;
    return !firstWall(from, to, struck);
}

bool WallGrid::firstWall(const sf::Vector2f& from, const sf::Vector2f& to, sf::Vector2f& struck) const
{
    if (cellPixels <= 0)
        return false;
    // Cell by cell along the line (a grid traversal): at each step the line leaves its cell by the
    // nearer of the next vertical and the next horizontal cell edge, so no cell it crosses is
    // stepped over, however short its part of the line.
    const float size = static_cast<float>(cellPixels);
    int column = static_cast<int>(std::floor(from.x / size));
    int row = static_cast<int>(std::floor(from.y / size));
    const int lastColumn = static_cast<int>(std::floor(to.x / size));
    const int lastRow = static_cast<int>(std::floor(to.y / size));
    const sf::Vector2f along = to - from;
    const int stepX = along.x > 0.f ? 1 : along.x < 0.f ? -1 : 0;
    const int stepY = along.y > 0.f ? 1 : along.y < 0.f ? -1 : 0;
    constexpr float never = std::numeric_limits<float>::infinity();
    // The share of the line at which it crosses the next edge of each axis, and between edges.
    const float edgeX = static_cast<float>(stepX > 0 ? column + 1 : column) * size;
    const float edgeY = static_cast<float>(stepY > 0 ? row + 1 : row) * size;
    float nextX = stepX != 0 ? (edgeX - from.x) / along.x : never;
    float nextY = stepY != 0 ? (edgeY - from.y) / along.y : never;
    const float acrossX = stepX != 0 ? size / std::fabs(along.x) : never;
    const float acrossY = stepY != 0 ? size / std::fabs(along.y) : never;
    float share = 0.f;
    // Each step moves at least one cell nearer the last, so this many steps always reach it, even
    // where rounding lets the traversal pass beside the last cell.
    const int steps = std::abs(lastColumn - column) + std::abs(lastRow - row);
    for (int step = 0;; ++step) {
        if (wall(column, row)) {
            struck = from + along * share;
            return true;
        }
        if ((column == lastColumn && row == lastRow) || step >= steps)
            return false;
        if (nextX < nextY) {
            share = nextX;
            column += stepX;
            nextX += acrossX;
        } else if (nextY < nextX) {
            share = nextY;
            row += stepY;
            nextY += acrossY;
        } else {
            // Through a corner: both cells beside it count, so a line never slips between two
            // walls that touch at a corner.
            share = nextX;
            if (wall(column + stepX, row) || wall(column, row + stepY)) {
                struck = from + along * share;
                return true;
            }
            column += stepX;
            row += stepY;
            nextX += acrossX;
            nextY += acrossY;
        }
    }
}
