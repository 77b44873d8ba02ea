/*
 * Plans walks for a square box across a tile grid, with one node per tile placing the box centred
 * on the 2 x 2 block of tiles that starts there. The constructor stores the blocked cells and
 * blockArea adds rectangles the box must avoid. computeDistances runs a Dijkstra search outward
 * from goal nodes over the eight neighbours, costing steps by time and adding a charge where the
 * box comes near a wall. walkFrom then snaps a position to a free node and steps downhill in
 * distance toward a goal, returning box positions. Distances reflect only the blocked areas known
 * when computeDistances last ran.
 */
#include "BoxPathPlanner.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace {

// Costs in the time it takes to cross one node: one key moves at full speed along its axis, a
// diagonal pair at 0.75 of it along each axis, so a diagonal step takes 4/3 as long as a straight one.
constexpr int straightCost = 3;
constexpr int diagonalCost = 4;
// Nodes whose box comes this close to a wall cost extra, which keeps walks in mid-corridor,
// away from the collision response that throws a touching body back.
constexpr float crowdedMarginPixels = 12.f;
// Added to a step when the node is free but fails the fit test grown by crowdedMarginPixels.
constexpr int crowdedCost = 2;
// How far around a position nearestNode looks for a free node.
constexpr int searchRadiusNodes = 2;
// Gap between the box positions sweepFits tests along a line.
constexpr float sweepStepPixels = 2.f;

struct Step {
    int dx;
    int dy;
};
// Straight steps come first, so walkFrom keeps a straight step when a diagonal would reach the
// same distance.
const Step steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

} // namespace

BoxPathPlanner::BoxPathPlanner(int gridRows, int gridColumns, const std::vector<std::pair<int, int>>& blockedCells,
                               int tile, float box)
    : rows(std::max(0, gridRows)), columns(std::max(0, gridColumns)), tileSize(tile), boxSize(box),
      inset((2.f * static_cast<float>(tile) - box) * 0.5f),
      walls(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0)
{
    // Cells outside the grid are dropped; walls is row-major, one byte per cell.
    for (const auto& [row, column] : blockedCells)
        if (row >= 0 && row < rows && column >= 0 && column < columns)
            walls[static_cast<std::size_t>(row * columns + column)] = 1;
    // -1 marks a node not reached; every node stays unreached until computeDistances runs.
    distance.assign(walls.size(), -1);
}

// Areas only accumulate and are checked by every later boxFits.
void BoxPathPlanner::blockArea(const sf::FloatRect& area) { areas.push_back(area); }

bool BoxPathPlanner::tileBlocked(int column, int row) const
{
    // Outside the map counts as rock.
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return true;
    // Cell (column, row) lives at row * columns + column.
    return walls[static_cast<std::size_t>(row * columns + column)] != 0;
}

bool BoxPathPlanner::inside(const Node& node) const
{
    // A node is (column, row), so first is checked against columns and second against rows.
    return node.first >= 0 && node.second >= 0 && node.first < columns && node.second < rows;
}

sf::Vector2f BoxPathPlanner::positionOf(const Node& node) const
{
    const float tile = static_cast<float>(tileSize);
    return {static_cast<float>(node.first) * tile + inset, static_cast<float>(node.second) * tile + inset};
}

// The margin grows the box on every side; a box reaching past the map touches rock and does not
// fit.
bool BoxPathPlanner::boxFits(const sf::Vector2f& position, float margin) const
{
    const float tile = static_cast<float>(tileSize);
    const float left = position.x - margin;
    const float top = position.y - margin;
    const float right = position.x + boxSize + margin;
    const float bottom = position.y + boxSize + margin;
    // Tiles whose inside the box reaches; touching an edge is not an overlap.
    const int firstColumn = static_cast<int>(std::floor(left / tile));
    // With 32-pixel tiles, a box spanning x 12..52 covers columns floor(12/32) = 0 to ceil(52/32)
    // - 1 = 1; ending exactly at 64 gives ceil(2) - 1 = 1, so column 2 is not entered.
    const int lastColumn = static_cast<int>(std::ceil(right / tile)) - 1;
    const int firstRow = static_cast<int>(std::floor(top / tile));
    const int lastRow = static_cast<int>(std::ceil(bottom / tile)) - 1;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (tileBlocked(column, row))
                return false;
    const sf::FloatRect grown(left, top, right - left, bottom - top);
    for (const auto& area : areas)
        if (grown.intersects(area))
            return false;
    return true;
}

bool BoxPathPlanner::sweepFits(const sf::Vector2f& from, const sf::Vector2f& to, float margin) const
{
    const sf::Vector2f offset = to - from;
    const float length = std::hypot(offset.x, offset.y);
    // Samples are about 2 pixels apart, and both ends are tested: a 32-pixel move gives 16
    // intervals, 17 positions, and a zero-length move tests the start twice.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / sweepStepPixels)));
    for (int i = 0; i <= samples; ++i)
        if (!boxFits(from + offset * (static_cast<float>(i) / static_cast<float>(samples)), margin))
            return false;
    return true;
}

// A node is free when it is on the grid and the box fits there with no margin, which includes the
// extra areas.
bool BoxPathPlanner::isFree(const Node& node) const { return inside(node) && boxFits(positionOf(node), 0.f); }

BoxPathPlanner::Node BoxPathPlanner::nearestNode(const sf::Vector2f& position) const
{
    const float tile = static_cast<float>(tileSize);
    // The position is rounded to the nearest node, and free nodes are searched within two nodes of
    // it on each axis.
    const int column = static_cast<int>(std::lround((position.x - inset) / tile));
    const int row = static_cast<int>(std::lround((position.y - inset) / tile));
    Node best{-1, -1};
    float bestDistance = 0.f;
    for (int dy = -searchRadiusNodes; dy <= searchRadiusNodes; ++dy)
        for (int dx = -searchRadiusNodes; dx <= searchRadiusNodes; ++dx) {
            const Node node{column + dx, row + dy};
            if (!isFree(node))
                continue;
            const sf::Vector2f offset = positionOf(node) - position;
            const float d = offset.x * offset.x + offset.y * offset.y;
            // Strict less-than keeps the first of equally near nodes in scan order, top rows
            // first; with no free node in the 5 x 5 square the result stays (-1, -1).
            if (best.first < 0 || d < bestDistance) {
                best = node;
                bestDistance = d;
            }
        }
    return best;
}

int BoxPathPlanner::distanceFrom(const Node& node) const
{
    // Off the grid and unreached nodes both read as -1.
    return inside(node) ? distance[static_cast<std::size_t>(index(node))] : -1;
}

void BoxPathPlanner::computeDistances(const std::vector<Node>& goals)
{
    // Freedom and crowding are worked out once for every node, so the search below only reads
    // tables.
    std::vector<char> freeNode(walls.size(), 0);
    std::vector<int> extra(walls.size(), 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Node node{column, row};
            const std::size_t i = static_cast<std::size_t>(index(node));
            freeNode[i] = isFree(node) ? 1 : 0;
            extra[i] = freeNode[i] && !boxFits(positionOf(node), crowdedMarginPixels) ? crowdedCost : 0;
        }

    // Resetting first keeps distances to an earlier set of goals from leaking into this one.
    distance.assign(walls.size(), -1);
    using Entry = std::pair<int, int>; // (distance, node index)
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (const Node& goal : goals) {
        distance[static_cast<std::size_t>(index(goal))] = 0;
        open.emplace(0, index(goal));
    }
    // Moves are symmetric, so distances to the goals grow outwards from them; entering a node
    // costs its step plus its crowding, which going the other way is paid at the node left.
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        // Better entries are pushed rather than updated, so an entry whose distance is no longer
        // current is skipped.
        if (d != distance[static_cast<std::size_t>(i)])
            continue;
        const int column = i % columns;
        const int row = i / columns;
        for (const Step& step : steps) {
            const Node next{column + step.dx, row + step.dy};
            if (!inside(next) || !freeNode[static_cast<std::size_t>(index(next))])
                continue;
            const bool diagonal = step.dx != 0 && step.dy != 0;
            // No cutting corners: both straight neighbours of a diagonal step must be free too.
            if (diagonal && (!freeNode[static_cast<std::size_t>(index({column + step.dx, row}))] ||
                             !freeNode[static_cast<std::size_t>(index({column, row + step.dy}))]))
                continue;
            // From a goal with crowding 2, a straight neighbour gets 0 + 3 + 2 = 5 and a diagonal
            // one 0 + 4 + 2 = 6.
            const int cost = d + (diagonal ? diagonalCost : straightCost) + extra[static_cast<std::size_t>(i)];
            int& known = distance[static_cast<std::size_t>(index(next))];
            // A shorter route replaces the known distance and is queued again; equal routes are
            // not.
            if (known < 0 || cost < known) {
                known = cost;
                open.emplace(cost, index(next));
            }
        }
    }
}

std::vector<sf::Vector2f> BoxPathPlanner::walkFrom(const sf::Vector2f& position, int count) const
{
    std::vector<sf::Vector2f> walk;
    Node node = nearestNode(position);
    // An empty walk means no free node lies near the position or the goals cannot be reached from
    // it.
    if (node.first < 0 || distanceFrom(node) < 0)
        return walk;
    // The walk starts at the snapped node, not at the given position, so with count at or below
    // one it holds only that point.
    walk.push_back(positionOf(node));
    // Distances strictly fall at each step, so the loop ends at a goal (distance 0), at count
    // points, or where no neighbour is lower.
    while (static_cast<int>(walk.size()) < count && distanceFrom(node) > 0) {
        Node best = node;
        int bestDistance = distanceFrom(node);
        for (const Step& step : steps) {
            const Node next{node.first + step.dx, node.second + step.dy};
            const int d = distanceFrom(next);
            // Only a strictly lower neighbour is taken, the lowest one, and on a tie the first in
            // step order.
            if (d < 0 || d >= bestDistance)
                continue;
            const bool diagonal = step.dx != 0 && step.dy != 0;
            // The corner check uses isFree, which also sees areas added after the distances were
            // computed.
            if (diagonal &&
                (!isFree({node.first + step.dx, node.second}) || !isFree({node.first, node.second + step.dy})))
                continue;
            best = next;
            bestDistance = d;
        }
        if (best == node)
            break;
        node = best;
        walk.push_back(positionOf(node));
    }
    return walk;
}
