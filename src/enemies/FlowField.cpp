/*
 * Reads a flow field's step counts by cell, mapping each cell to its slot in the table that covers
 * only the square round the goal, and answering -1 outside that square.
 */
#include "enemies/FlowField.hpp"

bool FlowField::inWindow(const Cell& cell) const
{
    return cell.first >= left && cell.first < left + width && cell.second >= top && cell.second < top + height;
}

// Row after row from the square's corner: with left 3, top 5 and width 10, cell (4, 7) is slot 2 *
// 10 + 1 = 21. Callers check inWindow first.
int& FlowField::at(const Cell& cell)
{
    return distance[static_cast<std::size_t>(cell.second - top) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(cell.first - left)];
}

int FlowField::at(const Cell& cell) const
{
    return distance[static_cast<std::size_t>(cell.second - top) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(cell.first - left)];
}

int FlowField::steps(const Cell& cell) const { return inWindow(cell) ? at(cell) : -1; }
