#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <utility>
#include <vector>

// Walks for a square box (the player's collider) over a level's tile grid. A node is a box
// position (top-left corner) centred in a 2 x 2 block of tiles; a node is free when the box
// there keeps clear of every wall tile and of the extra areas blocked on top (the boss).
// Distances to a set of goal nodes are computed once; a walk then runs downhill from wherever
// the box stands. Needs no window.
class BoxPathPlanner {
public:
    using Node = std::pair<int, int>; // (column, row)

    // blockedCells as the level lists them: (row, column).
    BoxPathPlanner(int rows, int columns, const std::vector<std::pair<int, int>>& blockedCells, int tileSize,
                   float boxSize);

    // An obstacle that is not a wall tile; call before setGoals.
    void blockArea(const sf::FloatRect& area);

    bool isFree(const Node& node) const;
    sf::Vector2f positionOf(const Node& node) const;
    // Whether the box at this position, grown by `margin` on every side, touches no obstacle.
    bool boxFits(const sf::Vector2f& position, float margin) const;
    // Whether the box can slide in a straight line between two positions, with a margin.
    bool sweepFits(const sf::Vector2f& from, const sf::Vector2f& to, float margin) const;

    // Every free node that the predicate accepts becomes a goal; returns how many there are.
    template <typename Accept>
    int setGoals(Accept accept)
    {
        std::vector<Node> goals;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (isFree({column, row}) && accept(positionOf({column, row})))
                    goals.emplace_back(column, row);
        computeDistances(goals);
        return static_cast<int>(goals.size());
    }

    // The free node closest to a position (searching a few nodes around it), or (-1, -1).
    Node nearestNode(const sf::Vector2f& position) const;
    // Steps left to the nearest goal, or -1 when none can be reached.
    int distanceFrom(const Node& node) const;
    // Up to `count` node positions downhill from the node nearest `position`, that node first;
    // empty when no goal can be reached from there.
    std::vector<sf::Vector2f> walkFrom(const sf::Vector2f& position, int count) const;

private:
    bool tileBlocked(int column, int row) const;
    bool inside(const Node& node) const;
    int index(const Node& node) const { return node.second * columns + node.first; }
    void computeDistances(const std::vector<Node>& goals);

    int rows;
    int columns;
    int tileSize;
    float boxSize;
    float inset;
    std::vector<char> walls; // per tile, row-major
    std::vector<sf::FloatRect> areas;
    std::vector<int> distance; // per node; -1: unreachable
};
