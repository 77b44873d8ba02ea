/*
 * Tests the steering component, which turns a waypoint target into the direction and speed of the
 * enemy's transformation. When the target equals the enemy's position it stops the enemy and locks
 * its speed. Any other target gives a direction with each component rounded to two decimals, and
 * update does nothing without an owner. Each case builds an enemy with makeEnemy, adds a
 * SteeringCP, inits the transformation and then calls the steering update with zero dt.
 */
#include "EnemyTestObjects.hpp"

#include <gtest/gtest.h>

namespace {

using namespace enemy_test;

TEST(SteeringCP, StandsStillWhenTheWaypointIsItsOwnPosition)
{
    auto enemy = makeEnemy("Skeleton1", {40.f, 50.f});
    auto steering = std::make_shared<SteeringCP>(enemy, "EnemySteeringCP");
    enemy->addComponent(steering);
    auto transformation = part<TransformationCP>(enemy);
    transformation->init();
    transformation->update(0.1f); // the forced walking speed applies
    ASSERT_GT(transformation->getSpeed(), 0.f);

    steering->target = {40.f, 56.f};
    steering->update(0.f);
    steering->target = transformation->getPosition();
    steering->update(0.f);
    EXPECT_EQ(transformation->getDirection(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(transformation->getSpeed(), 0.f);
    // The stop also locks speed, and the next transformation update honours that lock.
    EXPECT_TRUE(transformation->speedLocked);

    // The lock keeps the forced speed away: the enemy really stands.
    transformation->update(0.1f);
    EXPECT_EQ(transformation->getSpeed(), 0.f);
    EXPECT_EQ(transformation->getPosition(), sf::Vector2f(40.f, 50.f));

    // A distant target clears the lock, so the next update brings the speed back above zero.
    steering->target = {100.f, 50.f};
    steering->update(0.f);
    EXPECT_FALSE(transformation->speedLocked);
    transformation->update(0.1f);
    EXPECT_GT(transformation->getSpeed(), 0.f);
}

TEST(SteeringCP, PointsAtTheWaypointRoundedToTwoDecimals)
{
    struct Case {
        sf::Vector2f target;
        sf::Vector2f direction;
    };
    // For the last case the target is 100 pixels left and a tenth of a pixel down, so y is about
    // 0.001, which rounds to zero and leaves an exact left direction.
    const Case cases[] = {
        {{13.f, 14.f}, {0.6f, 0.8f}},                                       // (3, 4) away
        {{11.f, 12.f}, {0.45f, 0.89f}},                                     // 0.447, 0.894
        {{90.f, 10.f}, {1.f, 0.f}},                                         // straight right stays an exact axis
        {{10.f, -40.f}, {0.f, -1.f}},        {{9.f, 5.f}, {-0.2f, -0.98f}}, // -0.196, -0.981
        {{-90.f, 10.f + 0.1f}, {-1.f, 0.f}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh enemy, so no earlier direction or lock carries over.
        auto enemy = makeEnemy("Skeleton1", {10.f, 10.f});
        auto steering = std::make_shared<SteeringCP>(enemy, "EnemySteeringCP");
        enemy->addComponent(steering);
        part<TransformationCP>(enemy)->init();
        steering->target = c.target;
        steering->update(0.f);
        const sf::Vector2f d = part<TransformationCP>(enemy)->getDirection();
        EXPECT_FLOAT_EQ(d.x, c.direction.x) << c.target.x << "," << c.target.y;
        EXPECT_FLOAT_EQ(d.y, c.direction.y) << c.target.x << "," << c.target.y;
    }
}

TEST(SteeringCP, DoesNothingOnceItsEnemyIsGone)
{
    // Built with an empty owner; the test passes if update returns without crashing.
    SteeringCP steering(std::weak_ptr<GameObject>(), "EnemySteeringCP");
    steering.update(0.016f);
    SUCCEED();
}

} // namespace
