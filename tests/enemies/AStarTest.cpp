#include "enemies/WayFinderCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Cell = WayFinderCP::Cell;
using Path = WayFinderCP::Path;

// A rows x columns grid with the given (column, row) cells blocked.
WayFinderCP::Grid gridOf(int rows, int columns, const std::vector<Cell>& walls = {})
{
    WayFinderCP::Grid grid(rows, std::vector<int>(columns, 0));
    for (const auto& [column, row] : walls)
        grid[row][column] = 100;
    return grid;
}

std::string describe(const Path& path)
{
    std::string text;
    for (const auto& [column, row] : path)
        text += "(" + std::to_string(column) + "," + std::to_string(row) + ")";
    return text;
}

struct PathCase {
    const char* name;
    WayFinderCP::Grid grid;
    Cell start;
    Cell goal;
    Path expected;
};

TEST(AStarFindPath, FindsTheExpectedPathOnSmallGrids)
{
    const std::vector<PathCase> cases = {
        {"straight line", gridOf(1, 5), {0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"around a wall, not over its corner",
         gridOf(3, 3, {{1, 0}, {1, 1}}),
         {0, 0},
         {2, 0},
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
        {"start is goal", gridOf(3, 3), {1, 1}, {1, 1}, {{1, 1}}},
        {"blocked start still searches", gridOf(3, 3, {{0, 0}}), {0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
        {"blocked goal is never reached", gridOf(3, 3, {{2, 2}}), {0, 0}, {2, 2}, {}},
        {"walled-off goal", gridOf(3, 4, {{2, 0}, {2, 1}, {2, 2}}), {0, 1}, {3, 1}, {}},
        {"no diagonal between two blocked corners", gridOf(2, 2, {{1, 0}, {0, 1}}), {0, 0}, {1, 1}, {}},
        {"no diagonal past one blocked corner", gridOf(2, 2, {{1, 0}}), {0, 0}, {1, 1}, {{0, 0}, {0, 1}, {1, 1}}},
        {"start left of the grid", gridOf(1, 5), {-1, 0}, {4, 0}, {}},
        {"goal below the grid", gridOf(1, 5), {0, 0}, {0, 1}, {}},
        {"goal right of the grid", gridOf(1, 5), {0, 0}, {5, 0}, {}},
        {"empty grid", WayFinderCP::Grid{}, {0, 0}, {0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(WayFinderCP::findPath(c.grid, c.start, c.goal)), describe(c.expected)) << c.name;
}

// Corner to corner over an open field the open list grows by about four nodes per diagonal
// step; on 23 rows it passes 100 nodes exactly when the field is 37 columns wide.
TEST(AStarFindPath, GivesUpWhenTheOpenListPassesOneHundredNodes)
{
    const Path reached = WayFinderCP::findPath(gridOf(23, 36), {0, 0}, {35, 22});
    ASSERT_EQ(reached.size(), 36u);
    EXPECT_EQ(reached.front(), Cell(0, 0));
    EXPECT_EQ(reached.back(), Cell(35, 22));
    EXPECT_TRUE(WayFinderCP::findPath(gridOf(23, 37), {0, 0}, {36, 22}).empty());
}

// Two equally short ways lead past the wall; only the heap's exact push and pop rules (strictly
// greater parent moves up; the hole goes to the right child on a tie) choose the upper one.
TEST(AStarFindPath, HeapTieOrderPicksTheSameWayEveryTime)
{
    const Path path = WayFinderCP::findPath(gridOf(3, 3, {{1, 1}}), {0, 1}, {2, 1});
    EXPECT_EQ(describe(path), describe({{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}));
}

TEST(AStarFindPath, LeavesTheCallersGridAlone)
{
    const WayFinderCP::Grid grid = gridOf(3, 3, {{1, 1}});
    WayFinderCP::findPath(grid, {0, 0}, {2, 2});
    EXPECT_EQ(grid, gridOf(3, 3, {{1, 1}}));
}

constexpr int tile = 32;

// An enemy with just what the path finder needs: a transformation, a path finder, a steering.
struct Walker {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<TransformationCP> transformation;
    std::shared_ptr<WayFinderCP> pathFinder;
    std::shared_ptr<SteeringCP> steering;

    Walker(const std::string& id, const sf::Vector2f& position, int rows, int columns,
           std::vector<std::pair<int, int>> walls = {})
        : object(makeNamedObject(id))
    {
        transformation = std::make_shared<TransformationCP>(position, object, "EnemyTransformationCP");
        pathFinder = std::make_shared<WayFinderCP>(object, "EnemyWayFinderCP", gridOf(rows, columns), std::move(walls),
                                                   sf::Vector2f(0.f, 0.f), tile);
        steering = std::make_shared<SteeringCP>(object, "EnemySteeringCP");
        object->addComponent(transformation);
        object->addComponent(pathFinder);
        object->addComponent(steering);
        transformation->init();
    }

    Cell cell() const
    {
        const sf::Vector2f p = transformation->getPosition();
        return {static_cast<int>(p.x / tile), static_cast<int>(p.y / tile)};
    }
};

sf::Vector2f centreOf(int column, int row)
{
    return {static_cast<float>(column * tile + tile / 2), static_cast<float>(row * tile + tile / 2)};
}

TEST(AStarComponent, SteersToTheCentreOfTheNextCell)
{
    Walker walker("Skeleton1", {5.f, 40.f}, 3, 5);
    walker.pathFinder->target = {4 * tile + 3.f, 1 * tile + 3.f};
    walker.pathFinder->update(0.f);
    EXPECT_EQ(walker.steering->target, centreOf(1, 1));
}

TEST(AStarComponent, ClosesInOnTheTargetInItsCellAndStandsWithoutAPath)
{
    Walker onGoal("Skeleton1", {37.f, 40.f}, 3, 5);
    onGoal.pathFinder->target = {60.f, 60.f};
    onGoal.pathFinder->update(0.f);
    EXPECT_EQ(onGoal.steering->target, sf::Vector2f(60.f, 60.f));

    // Walls given as (row, column): column 2 is closed top to bottom.
    Walker shutIn("Skeleton1", {5.f, 5.f}, 3, 5, {{0, 2}, {1, 2}, {2, 2}});
    shutIn.pathFinder->target = centreOf(4, 0);
    shutIn.pathFinder->update(0.f);
    EXPECT_EQ(shutIn.steering->target, sf::Vector2f(5.f, 5.f));
}

// Truncation toward zero: a little left of or above the map still counts as cell 0.
TEST(AStarComponent, SlightlyNegativePositionsLieInTheFirstCell)
{
    Walker walker("Skeleton1", {-20.f, -5.f}, 1, 4);
    walker.pathFinder->target = centreOf(3, 0);
    walker.pathFinder->update(0.f);
    EXPECT_EQ(walker.steering->target, centreOf(1, 0));
}

TEST(AStarComponent, DropsItsOwnCellFromTheOccupiedCells)
{
    Walker walker("Skeleton1", {40.f, 70.f}, 4, 4);
    walker.pathFinder->setOccupiedCells({{0, 0}, {1, 2}, {3, 3}, {1, 2}});
    EXPECT_EQ(walker.pathFinder->occupiedCells, (std::vector<Cell>{{0, 0}, {3, 3}}));
}

// Two enemies side by side in a corridor three cells high, both heading for a player beyond
// the other: each sees the other's cell blocked and, as it may not cut past the other's corner,
// first steps straight aside.
TEST(AStarComponent, NeighbouringEnemiesPlanAroundEachOther)
{
    Walker left("Skeleton1", centreOf(1, 1), 3, 6);
    Walker right("Skeleton11", centreOf(2, 1), 3, 6);
    left.pathFinder->target = centreOf(5, 1);
    right.pathFinder->target = centreOf(0, 1);
    const std::vector<Cell> skeletons = {left.cell(), right.cell()};
    left.pathFinder->setOccupiedCells(skeletons);
    right.pathFinder->setOccupiedCells(skeletons);
    left.pathFinder->update(0.f);
    right.pathFinder->update(0.f);

    for (const Walker* walker : {&left, &right}) {
        const sf::Vector2f next = walker->steering->target;
        const Cell nextCell(static_cast<int>(next.x / tile), static_cast<int>(next.y / tile));
        EXPECT_NE(nextCell.second, 1) << walker->object->getId() << " walks into the other enemy";
        EXPECT_EQ(nextCell.first, walker->cell().first) << walker->object->getId();
    }
}

// The cell another enemy left is free again in the next frame's search.
TEST(AStarComponent, OccupiedCellsBlockOnlyWhileTheyAreReported)
{
    Walker walker("Skeleton1", centreOf(0, 0), 1, 3);
    walker.pathFinder->target = centreOf(2, 0);
    walker.pathFinder->setOccupiedCells({{1, 0}});
    walker.pathFinder->update(0.f);
    EXPECT_EQ(walker.steering->target, walker.transformation->getPosition());

    walker.pathFinder->setOccupiedCells({});
    walker.pathFinder->update(0.f);
    EXPECT_EQ(walker.steering->target, centreOf(1, 0));
}

TEST(AStarComponent, DoesNothingOnceItsEnemyIsGone)
{
    auto pathFinder = std::make_shared<WayFinderCP>(std::weak_ptr<GameObject>(), "EnemyWayFinderCP", gridOf(2, 2),
                                                    std::vector<std::pair<int, int>>{}, sf::Vector2f(0.f, 0.f), tile);
    pathFinder->setOccupiedCells({{1, 1}});
    pathFinder->update(0.016f);
    EXPECT_TRUE(pathFinder->occupiedCells.empty());
}

} // namespace
