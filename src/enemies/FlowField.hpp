#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// The number of steps from every cell near a goal cell to that goal, over the eight-neighbour
// grid the enemies walk (no diagonal step past a blocked side neighbour), counted only within a
// square of the chase distance round the goal. One field serves every enemy heading for the same
// cell: each reads its next cell from it instead of searching on its own.
class FlowField {
public:
    using Cell = std::pair<int, int>; // (column, row)

    // How far from its goal an enemy still finds its way, in cells along each axis.
    static constexpr int chaseCells = 32;

    // Counts the steps to goal. blocked(column, row) answers for cells inside the grid only; the
    // goal itself is the source even when blocked says it is taken.
    template <typename Blocked>
    void compute(int rows, int columns, const Cell& goal, const Blocked& blocked);

    const Cell& goal() const { return goalCell; }
    // Steps from the cell to the goal; negative when the goal cannot be reached from it within
    // the chase distance.
    int steps(const Cell& cell) const;
    // The neighbour of `from` (a cell of the grid) to step to: one step nearer the goal, of equals the one nearest the
    // goal as the crow flies (so a chase runs straight where it can), of those the first in
    // reading order. None (false) when no neighbour leads to the goal. blocked as for compute.
    template <typename Blocked>
    bool nextCell(const Cell& from, const Blocked& blocked, Cell& next) const;
    // The field read the other way: the neighbour of `from` to step to that lies the most steps
    // from the goal, of equals the one farthest from the goal as the crow flies, then the first in
    // reading order; a neighbour at the same steps counts only when it is farther as the crow
    // flies (a step aside round whatever stands behind). None (false) when neither `from` nor a
    // neighbour is in the field, or no neighbour leads away. Walls are never stepped into, nor cut
    // past diagonally.
    template <typename Blocked>
    bool fartherCell(const Cell& from, const Blocked& blocked, Cell& next) const;

private:
    // Hands visit(neighbour, steps, squared cells to the goal) every neighbour of `from` a step may
    // go to: reached by the field, not blocked, and no diagonal past a blocked side cell.
    template <typename Blocked, typename Visit>
    void forEachStep(const Cell& from, const Blocked& blocked, Visit&& visit) const;
    bool inWindow(const Cell& cell) const;
    int& at(const Cell& cell);
    int at(const Cell& cell) const;

    Cell goalCell{-1, -1};
    int rows = 0;
    int columns = 0;
    // The square the field covers, clipped to the grid: its first column and row and its size.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<int> distance; // row after row over the square; -1 where unreached
    std::vector<int> frontier;
};

template <typename Blocked>
void FlowField::compute(int gridRows, int gridColumns, const Cell& goal, const Blocked& blocked)
{
    goalCell = goal;
    rows = gridRows;
    columns = gridColumns;
    left = std::max(0, goal.first - chaseCells);
    top = std::max(0, goal.second - chaseCells);
    width = std::max(0, std::min(columns, goal.first + chaseCells + 1) - left);
    height = std::max(0, std::min(rows, goal.second + chaseCells + 1) - top);
    distance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    frontier.clear();
    if (!inWindow(goal))
        return;
    at(goal) = 0;
    frontier.push_back((goal.second - top) * width + (goal.first - left));
    // Breadth first: every step costs one, diagonal or straight, so the first visit is the fewest steps.
    for (std::size_t next = 0; next < frontier.size(); ++next) {
        const int index = frontier[next];
        const int column = left + index % width;
        const int row = top + index / width;
        const int steps = distance[static_cast<std::size_t>(index)] + 1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const Cell neighbour(column + dx, row + dy);
                if (!inWindow(neighbour) || at(neighbour) >= 0 || blocked(neighbour.first, neighbour.second))
                    continue;
                // The same pair of side cells guards a diagonal step either way along it.
                if (dx != 0 && dy != 0 && (blocked(column + dx, row) || blocked(column, row + dy)))
                    continue;
                at(neighbour) = steps;
                frontier.push_back((neighbour.second - top) * width + (neighbour.first - left));
            }
    }
}

template <typename Blocked, typename Visit>
void FlowField::forEachStep(const Cell& from, const Blocked& blocked, Visit&& visit) const
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const Cell neighbour(from.first + dx, from.second + dy);
            const int steps = this->steps(neighbour);
            if (steps < 0 || blocked(neighbour.first, neighbour.second))
                continue;
            // Both side cells lie in the grid, as from and the neighbour do.
            if (dx != 0 && dy != 0 && (blocked(neighbour.first, from.second) || blocked(from.first, neighbour.second)))
                continue;
            const long long across = neighbour.first - goalCell.first;
            const long long down = neighbour.second - goalCell.second;
            visit(neighbour, steps, across * across + down * down);
        }
}

template <typename Blocked>
bool FlowField::nextCell(const Cell& from, const Blocked& blocked, Cell& next) const
{
    int bestSteps = -1;
    long long bestReach = 0;
    forEachStep(from, blocked, [&](const Cell& neighbour, int steps, long long reach) {
        if (bestSteps < 0 || steps < bestSteps || (steps == bestSteps && reach < bestReach)) {
            bestSteps = steps;
            bestReach = reach;
            next = neighbour;
        }
    });
    return bestSteps >= 0;
}

template <typename Blocked>
bool FlowField::fartherCell(const Cell& from, const Blocked& blocked, Cell& next) const
{
    // The cell the enemy stands on is an obstacle to the others' fields, and so may be unreached
    // in this one: it lies a step beyond its nearest reached neighbour.
    int own = steps(from);
    if (own < 0)
        forEachStep(from, blocked, [&own](const Cell&, int steps, long long) {
            if (own < 0 || steps + 1 < own)
                own = steps + 1;
        });
    if (own < 0)
        return false;
    const long long acrossFrom = from.first - goalCell.first;
    const long long downFrom = from.second - goalCell.second;
    const long long ownReach = acrossFrom * acrossFrom + downFrom * downFrom;
    // A cell more steps away; failing that (another enemy or a wall right behind), a step aside
    // that is no nearer by the field and farther as the crow flies. Each step goes up in steps,
    // or up in distance at the same steps, so the walk never comes back to a cell.
    int bestSteps = own;
    long long bestReach = ownReach;
    bool found = false;
    forEachStep(from, blocked, [&](const Cell& neighbour, int steps, long long reach) {
        const bool away = steps > own || reach > ownReach;
        if (steps < own || !away)
            return;
        if (!found || steps > bestSteps || (steps == bestSteps && reach > bestReach)) {
            found = true;
            bestSteps = steps;
            bestReach = reach;
            next = neighbour;
        }
    });
    return found;
}
