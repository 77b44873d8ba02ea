#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <vector>

// The colliders that never move (the walls), sorted once into square cells, so that a moving
// collider is tested only against the walls in the cells it covers.
class StaticGrid {
public:
    // Sorts the boxes into cells; box k is answered as k from then on. Boxes with a NaN edge
    // overlap nothing and go into no cell.
    void build(const std::vector<sf::FloatRect>& boxes);
    // Appends to `found` every box that may overlap `area` (a superset of those testOverlap
    // accepts), each once, in no particular order.
    void query(const sf::FloatRect& area, std::vector<std::uint32_t>& found);

private:
    struct CellRange {
        int left, top, right, bottom; // inclusive
    };
    // The cells a box covers, clamped to the grid; false when it covers none.
    bool cellsOf(const sf::FloatRect& box, CellRange& range) const;

    float cellPixels = 1.f;
    float originX = 0.f;
    float originY = 0.f;
    int columns = 0;
    int rows = 0;
    // Cell c holds items[cellStart[c] .. cellStart[c + 1]).
    std::vector<std::uint32_t> cellStart;
    std::vector<std::uint32_t> items;
    // The query that last answered each box, so a box in several cells is answered once.
    std::vector<std::uint32_t> lastQuery;
    std::uint32_t queries = 0;
};
