/*
 * Tests the rectangle physics: testOverlap's normal and penetration, and how a collider sizes and
 * places its bounds on init and update. They also cover which pairs detectCollisions records and
 * in what order, how resolveCollisions puts a body back, and how stepPhysics divides frame time
 * into fixed sub-steps. makeBody builds objects with init run and one collider update done, so
 * their bounds sit at the given corner. Tests that need the game's contact rules set them through
 * a PhysicsWorld and its Scope, and PhysicsStep resets the locator around each test.
 */
#include "objects/GameObject.hpp"
#include "core/Locator.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "physics/PhysicsWorld.hpp"
#include "characters/Kinds.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A body at `corner` with a box of `size`, its bounds already where an update would put them.
std::shared_ptr<GameObject> makeBody(const std::string& id, const sf::Vector2f& corner, bool trigger,
                                     bool withRigidBody = true, const sf::Vector2f& size = {32.f, 32.f})
{
    auto object = makeNamedObject(id);
    object->addComponent(std::make_shared<RectCollisionCP>(trigger, object, id + "CollisionCP", size, 1.f));
    object->addComponent(std::make_shared<TransformationCP>(corner, object, id + "TransformationCP"));
    if (withRigidBody)
        object->addComponent(std::make_shared<RigidBodyCP>(object, id));
    // Every component is initialised before the collider's update, which moves the bounds' corner
    // to the transformation's position; a zero time step is enough for that.
    for (const auto& component : object->getAllComponents())
        component->init();
    object->getComponent<RectCollisionCP>()->update(0.f);
    return object;
}

class PhysicsStep : public ::testing::Test {
protected:
    // The reset runs before as well as after, so a test starts from an empty accumulator even if
    // an earlier test in the process left time in it.
    void SetUp() override { clearStep(); }
    void TearDown() override { clearStep(); }
    static void clearStep() { Locator::reset(); }
};

} // namespace

TEST(Overlap, NormalPointsFromBTowardsAAlongTheAxisOfLeastOverlap)
{
    struct Case {
        const char* name;
        sf::FloatRect b; // a is always (0, 0, 10, 10)
        bool hit;
        sf::Vector2f normal;
        float penetration;
    };
    // Penetration is the sum of half sizes minus the distance between centres on an axis, and the
    // smaller axis wins. Worked case: with b to the right at x 8 the centres are 8 apart, giving 5
    // + 5 - 8 = 2 on x against 10 on y, so the normal is (-1, 0). A shared edge gives 0, which is
    // not a hit, and equal overlaps choose y. In the last case the centres coincide on x, and 5 +
    // 2 = 7 beats 15 on y.
    const Case cases[] = {
        {"shared vertical edge", {10.f, 0.f, 10.f, 10.f}, false, {}, 0.f},
        {"shared horizontal edge", {0.f, 10.f, 10.f, 10.f}, false, {}, 0.f},
        {"b to the right", {8.f, 0.f, 10.f, 10.f}, true, {-1.f, 0.f}, 2.f},
        {"b to the left", {-8.f, 0.f, 10.f, 10.f}, true, {1.f, 0.f}, 2.f},
        {"b above", {0.f, -7.f, 10.f, 10.f}, true, {0.f, 1.f}, 3.f},
        {"b below", {0.f, 7.f, 10.f, 10.f}, true, {0.f, -1.f}, 3.f},
        {"equal overlap goes to y", {5.f, 5.f, 10.f, 10.f}, true, {0.f, -1.f}, 5.f},
        {"same centre", {0.f, 0.f, 10.f, 10.f}, true, {0.f, -1.f}, 10.f},
        {"same x centre on the x axis", {3.f, -5.f, 4.f, 20.f}, true, {-1.f, 0.f}, 7.f},
    };
    const sf::FloatRect a(0.f, 0.f, 10.f, 10.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sentinel values show that a miss leaves both outputs untouched.
        sf::Vector2f normal(9.f, 9.f);
        float penetration = -1.f;
        EXPECT_EQ(testOverlap(a, c.b, normal, penetration), c.hit);
        if (c.hit) {
            EXPECT_EQ(normal, c.normal);
            EXPECT_EQ(penetration, c.penetration);
        } else {
            EXPECT_EQ(normal, sf::Vector2f(9.f, 9.f));
            EXPECT_EQ(penetration, -1.f);
        }
    }
}

TEST(Collider, InitCentresOnTheStartAndUpdatePutsTheCornerThere)
{
    auto wall = makeNamedObject("BoundaryA");
    auto collider = std::make_shared<RectCollisionCP>(true, wall, "BoundaryCollisionCP", sf::Vector2f(40.f, 20.f), 2.f);
    wall->addComponent(std::make_shared<TransformationCP>(sf::Vector2f(100.f, 50.f), wall, "EnemyTransformationCP"));
    wall->addComponent(collider);
    for (const auto& component : wall->getAllComponents())
        component->init();
    // Init centres the given 40 x 20 on the position: 100 - 20 = 80 and 50 - 10 = 40. Update then
    // puts the corner on the position and gives 80 x 40, the size times the 2 passed to the
    // constructor.
    EXPECT_EQ(collider->bounds, sf::FloatRect(80.f, 40.f, 40.f, 20.f));
    collider->update(0.f);
    EXPECT_EQ(collider->bounds, sf::FloatRect(100.f, 50.f, 80.f, 40.f));
}

TEST(Collider, AnObjectWithGraphicsCollidesWithItsPicture)
{
    static const sf::Texture blank;
    auto hero = makeNamedObject("Player1");
    auto graphics = std::make_shared<GraphicsCP>(blank, hero, "PlayerSpriteCP");
    graphics->getSprite()->setTextureRect(sf::IntRect(0, 0, 48, 36));
    graphics->getSprite()->setScale(2.f, 2.f);
    auto collider = std::make_shared<RectCollisionCP>(true, hero, "PlayerCollisionCP", sf::Vector2f(10.f, 10.f), 0.5f);
    hero->addComponent(graphics);
    hero->addComponent(collider);
    hero->addComponent(std::make_shared<TransformationCP>(sf::Vector2f(0.f, 0.f), hero, "PlayerTransformationCP"));
    collider->init();
    // With a picture the size comes from the sprite: 48 x 36 scaled by 2 is 96 x 72, still offset
    // by half the given 10 x 10 at init. Update puts the corner at (0, 0) and multiplies by 0.5,
    // giving 48 x 36.
    EXPECT_EQ(collider->bounds, sf::FloatRect(-5.f, -5.f, 96.f, 72.f));
    collider->update(0.f);
    EXPECT_EQ(collider->bounds, sf::FloatRect(0.f, 0.f, 48.f, 36.f));
}

TEST(Detection, PairsAreFormedOnceInListOrderWithoutSkeletons)
{
    // The game's contact defaults: skeletons sit the pass out, boundaries are the walls.
    PhysicsWorld world(std::make_shared<ContactRules>(Kinds::skeleton(), Kinds::boundary()));
    const PhysicsWorld::Scope inTheGame(world);
    const sf::Vector2f here(10.f, 10.f);
    const ObjectList objects = {
        makeBody("Player1", here, true),
        makeBody("Skeleton11", here, true),
        makeBody("BoundaryA", here, true),
        makeBody("Decor", here, true, false), // a collider without a body starts no pair
        makeBody("BoundaryB", here, true),
        makeBody("BoundaryFar", {500.f, 500.f}, true),
    };
    ManifoldList manifolds;
    detectCollisions(objects, manifolds);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& manifold : manifolds)
        pairs.emplace_back(manifold->objectA->getId(), manifold->objectB->getId());
    // Pairs are (earlier, later) in list order. The skeleton appears in none, Decor only as the
    // second member since it has no body, and BoundaryFar overlaps nothing. Two walls still form a
    // pair.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Player1", "BoundaryA"}, {"Player1", "Decor"},       {"Player1", "BoundaryB"},
        {"BoundaryA", "Decor"},   {"BoundaryA", "BoundaryB"},
    };
    EXPECT_EQ(pairs, expected);
}

TEST(Detection, BodyWithoutATransformationSitsThePassOut)
{
    auto broken = makeNamedObject("Player1");
    const sf::Vector2f size(32.f, 32.f);
    broken->addComponent(std::make_shared<RectCollisionCP>(true, broken, "PlayerCollisionCP", size, 1.f));
    broken->addComponent(std::make_shared<RigidBodyCP>(broken, "PlayerRigidBodyCP"));
    ManifoldList manifolds;
    // The body has a collider and a rigid body but no transformation, and no manifold comes out.
    detectCollisions({broken, makeBody("BoundaryA", {0.f, 0.f}, true)}, manifolds);
    EXPECT_TRUE(manifolds.empty());
}

TEST(Resolution, TheBodyThatIsNotAWallGivesWay)
{
    // The game's contact defaults: skeletons sit the pass out, boundaries are the walls.
    PhysicsWorld world(std::make_shared<ContactRules>(Kinds::skeleton(), Kinds::boundary()));
    const PhysicsWorld::Scope inTheGame(world);
    struct Case {
        const char* first;
        const char* second;
        bool firstTrigger;
        bool secondTrigger;
        bool firstMoves;
        bool secondMoves;
    };
    // In these cases nobody moves unless at least one side is a trigger, and a wall never moves;
    // between Player1 and Boss1, Player1 moves.
    const Case cases[] = {
        {"Player1", "BoundaryA", true, false, true, false},
        {"BoundaryA", "Player1", true, false, false, true},
        {"Player1", "BoundaryA", false, true, true, false},
        {"Player1", "BoundaryA", false, false, false, false}, // recorded, but nobody moves
        {"BoundaryA", "BoundaryB", true, true, false, false},
        {"Player1", "Boss1", true, false, true, false},
    };
    const sf::Vector2f saved(4.f, 6.f);
    const sf::Vector2f here(10.f, 10.f);
    // Two boxes on one place meet along y (a tie goes to y): the body that gives way goes back
    // along y only, to its snapshot there (no tick has started it), and keeps its x.
    const sf::Vector2f putBack(here.x, saved.y);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.firstTrigger << ", " << c.second << " "
                                        << c.secondTrigger);
        const ObjectList objects = {makeBody(c.first, here, c.firstTrigger), makeBody(c.second, here, c.secondTrigger)};
        for (const auto& object : objects) {
            auto transformation = object->getComponent<TransformationCP>();
            // savedPosition is where a body that gives way goes back to, and the speed shows
            // whether resolution stopped it.
            transformation->savedPosition = saved;
            transformation->speed = 100.f;
        }
        ManifoldList manifolds;
        detectCollisions(objects, manifolds);
        ASSERT_EQ(manifolds.size(), 1u);
        resolveCollisions(manifolds);
        const bool moves[] = {c.firstMoves, c.secondMoves};
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto transformation = objects[i]->getComponent<TransformationCP>();
            // A body that gives way lands at putBack with speed 0, and its rigid body's position
            // moves with it; the other keeps its place and speed.
            EXPECT_EQ(transformation->getPosition(), moves[i] ? putBack : here) << objects[i]->getId();
            EXPECT_EQ(transformation->getSpeed(), moves[i] ? 0.f : 100.f) << objects[i]->getId();
            if (moves[i]) {
                EXPECT_EQ(objects[i]->getComponent<RigidBodyCP>()->position, putBack);
            }
        }
    }
}

TEST(Resolution, SpeedLockedBodyIsPutBackButKeepsItsSpeed)
{
    const ObjectList objects = {makeBody("Player1", {10.f, 10.f}, true), makeBody("BoundaryA", {10.f, 10.f}, true)};
    auto transformation = objects[0]->getComponent<TransformationCP>();
    transformation->speed = 100.f;
    // speedLocked keeps the speed at 100 while the position still goes back to savedPosition.
    transformation->speedLocked = true;
    ManifoldList manifolds;
    detectCollisions(objects, manifolds);
    resolveCollisions(manifolds);
    EXPECT_EQ(transformation->getPosition(), transformation->savedPosition);
    EXPECT_EQ(transformation->getSpeed(), 100.f);
}

TEST_F(PhysicsStep, TimeBelowOneSubStepCarriesOverToTheNextFrame)
{
    const ObjectList objects = {makeBody("Player1", {10.f, 10.f}, true), makeBody("BoundaryA", {10.f, 10.f}, true)};
    // Worked case: 0.5 ms and 0.4 ms add up to 0.9 ms, under one 1 ms sub-step, so nothing runs.
    // Another 0.3 ms makes 1.2 ms, so one sub-step runs on the overlapping pair and 0.2 ms stays.
    stepPhysics(0.0005f, objects);
    EXPECT_TRUE(physicsManifolds().empty());
    EXPECT_FLOAT_EQ(physicsAccumulator(), 0.0005f);
    stepPhysics(0.0004f, objects);
    EXPECT_TRUE(physicsManifolds().empty()); // 0.0009 s: still no sub-step
    stepPhysics(0.0003f, objects);
    EXPECT_EQ(physicsManifolds().size(), 1u);
    EXPECT_NEAR(physicsAccumulator(), 0.0002f, 1e-6f);
}

TEST_F(PhysicsStep, FrameRunsWholeSubStepsAndKeepsTheRemainder)
{
    stepPhysics(1.f / 60.f, {});
    // 16.67 ms: sixteen sub-steps leave 0.67 ms, which the next frame's first sub-step uses.
    EXPECT_NEAR(physicsAccumulator(), 1.f / 60.f - 0.016f, 1e-5f);
    // Worked second frame: 0.67 + 16.67 = 17.33 ms runs seventeen sub-steps and leaves 0.33 ms,
    // which is 2/60 s minus 33 ms.
    stepPhysics(1.f / 60.f, {});
    EXPECT_NEAR(physicsAccumulator(), 2.f / 60.f - 0.033f, 1e-5f);
}
