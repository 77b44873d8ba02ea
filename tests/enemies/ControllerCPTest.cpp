/*
 * Checks how an enemy's controller chooses whom to chase: the nearest player it knows of, with
 * ties going to the one listed first. The chosen player becomes the attack component's target, and
 * that player's position becomes the path finder's target. Each test places its players first,
 * then builds a ChasingEnemy and calls the controller's update once or twice. It also checks that
 * the controller keeps one chase state and swaps its target, and that once no player is left the
 * path finder's target stays as it was.
 */
#include "EnemyTestObjects.hpp"

#include "enemies/AttackPlayerState.hpp"

#include <gtest/gtest.h>

namespace {

using namespace enemy_test;

struct ChasingEnemy {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<ControllerCP> controller;
    std::shared_ptr<WayFinderCP> pathFinder;
    std::shared_ptr<EnemyAttackCP> attack;

    // The enemy's own transformation is initialised only after all three components are attached.
    ChasingEnemy(const sf::Vector2f& position, const std::vector<std::shared_ptr<GameObject>>& players)
        : object(makeEnemy("Skeleton1", position))
    {
        // The controller gets only weak references, so a player released elsewhere expires for it;
        // the last test relies on this.
        std::vector<std::weak_ptr<GameObject>> known(players.begin(), players.end());
        controller = std::make_shared<ControllerCP>(object, "EnemyControllerCP", known);
        pathFinder =
            std::make_shared<WayFinderCP>(object, "EnemyWayFinderCP", WayFinderCP::Grid(4, std::vector<int>(4, 0)),
                                          std::vector<std::pair<int, int>>{}, sf::Vector2f(0.f, 0.f), 32);
        // The attack starts with an empty target, so any target seen after an update was set by
        // the controller.
        attack = std::make_shared<EnemyAttackCP>(object, "EnemyAttackCP", std::weak_ptr<GameObject>(), 200);
        object->addComponent(controller);
        object->addComponent(pathFinder);
        object->addComponent(attack);
        part<TransformationCP>(object)->init();
    }
};

// Initialises a player's transformation, so it has its position before any enemy is built to look
// for it.
void place(const std::shared_ptr<GameObject>& player) { part<TransformationCP>(player)->init(); }

TEST(ControllerCP, ChasesTheNearestPlayerAndTheFirstOfEqualOnes)
{
    struct Case {
        const char* name;
        std::vector<sf::Vector2f> players;
        std::size_t chosen;
    };
    // The enemy stands at (100, 100). In the second case (300, 40) is about 209 px away and (100,
    // 90) is 10 px away, so index 1 wins. In the last two cases every player is exactly 100 px
    // away, so index 0 must win in either order.
    const Case cases[] = {
        {"one player", {{300.f, 40.f}}, 0},
        {"the second is nearer", {{300.f, 40.f}, {100.f, 90.f}}, 1},
        {"equal distances, first wins", {{200.f, 100.f}, {0.f, 100.f}}, 0},
        {"equal distances, other order", {{0.f, 100.f}, {200.f, 100.f}, {100.f, 200.f}}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<GameObject>> players;
        for (std::size_t i = 0; i < c.players.size(); ++i) {
            players.push_back(makePlayer("Player" + std::to_string(i + 1), c.players[i]));
            place(players.back());
        }
        ChasingEnemy enemy({100.f, 100.f}, players);
        enemy.controller->update(0.016f);
        EXPECT_EQ(enemy.attack->target.lock(), players[c.chosen]) << c.name;
        EXPECT_EQ(enemy.pathFinder->target, c.players[c.chosen]) << c.name;
    }
}

TEST(ControllerCP, KeepsOneChaseAndRetargetsIt)
{
    // At first near is 50 px away and far is 300 px away. After near moves to (900, 100) it is 800
    // px away, so far becomes the nearest.
    auto far = makePlayer("Player1", {400.f, 100.f});
    auto near = makePlayer("Player2", {150.f, 100.f});
    place(far);
    place(near);
    ChasingEnemy enemy({100.f, 100.f}, {far, near});
    enemy.controller->update(0.016f);
    const auto state = enemy.controller->state;
    ASSERT_TRUE(std::dynamic_pointer_cast<AttackPlayerState>(state));

    part<TransformationCP>(near)->setPosition({900.f, 100.f});
    enemy.controller->update(0.016f);
    // Retargeting must reuse the same AttackPlayerState object rather than make a new one.
    EXPECT_EQ(enemy.controller->state, state);
    EXPECT_EQ(std::dynamic_pointer_cast<AttackPlayerState>(state)->target, far);
    EXPECT_EQ(enemy.pathFinder->target, sf::Vector2f(400.f, 100.f));
}

TEST(ControllerCP, WithNoPlayerLeftThePathFinderKeepsItsTarget)
{
    auto player = makePlayer("Player1", {300.f, 40.f});
    place(player);
    ChasingEnemy enemy({100.f, 100.f}, {player});
    // This value is set by hand, so the test can see that an update with no player left does not
    // overwrite it.
    enemy.pathFinder->target = {64.f, 64.f};
    // Dropping the only strong reference expires the controller's weak one before its update runs.
    player.reset();
    enemy.controller->update(0.016f);
    EXPECT_TRUE(enemy.controller->players.empty());
    EXPECT_FALSE(enemy.controller->state);
    EXPECT_EQ(enemy.pathFinder->target, sf::Vector2f(64.f, 64.f));
}

} // namespace
