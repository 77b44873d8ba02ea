// The contact pass tests only the pairs its grid of walls says may touch. These tests hold it to
// the literal pass over every pair on lists that change between calls the ways a level's list
// can: walls moved, added and taken away, bodies anywhere (far outside the walls too), bodies and
// walls of odd sizes, and rectangles with edges that are not numbers.
#include "objects/GameObject.hpp"
#include "characters/Kinds.hpp"
#include "core/Locator.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "physics/StaticGrid.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One sub-step of either pass: just over a millisecond, from an empty clock.
constexpr float oneSubStep = 0.0015f;

// No collider is a trigger, so the response moves nobody and both passes see the same rectangles.
std::shared_ptr<GameObject> makeObject(const std::string& id, const sf::FloatRect& box, bool body = true)
{
    // The collider's bounds are set directly to box after construction, so these tests place
    // rectangles without calling the collider's update.
    auto object = makeNamedObject(id);
    auto collider =
        std::make_shared<RectCollisionCP>(false, object, id + "CollisionCP", sf::Vector2f(box.width, box.height), 1.f);
    object->addComponent(collider);
    object->addComponent(std::make_shared<TransformationCP>(sf::Vector2f(box.left, box.top), object, id + "T"));
    if (body)
        object->addComponent(std::make_shared<RigidBodyCP>(object, id));
    collider->bounds = box;
    return object;
}

// Resets the locator first so the step starts from an empty clock and oneSubStep runs exactly one
// sub-step. Each manifold becomes one line, in the order physicsManifolds holds them. Penetration
// and normal are printed in hexfloat, so the two passes must agree bit for bit, not just to
// printed precision.
std::string contacts(void (*step)(float, const ObjectList&), const ObjectList& objects)
{
    Locator::reset();
    step(oneSubStep, objects);
    std::ostringstream out;
    for (const auto& manifold : physicsManifolds())
        out << manifold->objectA->getId() << '/' << manifold->objectB->getId() << ' ' << std::hexfloat
            << manifold->penetration << ' ' << manifold->normal.x << ',' << manifold->normal.y << '\n';
    return out.str();
}

void expectSameContacts(const ObjectList& objects, const std::string& trace)
{
    // The literal pass over every pair is the reference; the same unchanged list then goes through
    // the grid pass.
    const std::string literal = contacts(&stepPhysicsLiteral, objects);
    const std::string fast = contacts(&stepPhysics, objects);
    ASSERT_EQ(fast, literal) << trace;
}

class BroadPhase : public ::testing::Test {
protected:
    void TearDown() override { Locator::reset(); }
};

TEST_F(BroadPhase, RandomListsGiveTheContactsOfEveryPairInTheSameOrder)
{
    // A fixed seed makes every run produce the same rounds, so a failing round number can be
    // reproduced.
    std::mt19937 random(16);
    // Positions reach well below and above the other rectangles. side gives walls up to 700 long,
    // and small gives the 4 to 64 units of a wall's thin side and of movers.
    std::uniform_real_distribution<float> place(-200.f, 3000.f), side(1.f, 700.f), small(4.f, 64.f);
    std::uniform_int_distribution<int> percent(0, 99);
    ObjectList objects;
    int made = 0;
    auto anyWall = [&] {
        const std::string id = "BoundaryWall" + std::to_string(made++);
        // Long thin walls and squares, some overlapping others.
        const bool across = percent(random) < 50;
        const sf::FloatRect box(place(random), place(random), across ? side(random) : small(random),
                                across ? small(random) : side(random));
        // One wall in ten has no rigid body.
        return makeObject(id, box, percent(random) < 90);
    };
    auto anyMover = [&] {
        const std::string kinds[] = {"Player", "Skeleton", "Spawner", "Boss", "Crate"};
        // percent % 5 picks one of the five kinds, and one mover in five has no rigid body.
        const std::string id = kinds[percent(random) % 5] + std::to_string(made++);
        return makeObject(id, sf::FloatRect(place(random), place(random), small(random), small(random)),
                          percent(random) < 80);
    };
    for (int i = 0; i < 150; ++i)
        objects.push_back(anyWall());
    for (int i = 0; i < 12; ++i)
        objects.insert(objects.begin() + percent(random) % static_cast<int>(objects.size()), anyMover());

    for (int round = 0; round < 60; ++round) {
        const int change = percent(random);
        // Taken by reference so the shift, erase and swap below act on that element of the list.
        auto& victim = objects[static_cast<std::size_t>(percent(random)) % objects.size()];
        if (change < 40) {
            // Everything that is not a wall moves every round.
        } else if (change < 55) {
            // Adds between -349 and 350 to left; if the victim is a mover, the move below
            // overwrites it anyway.
            victim->findComponent<RectCollisionCP>()->bounds.left += side(random) - 350.f;
        } else if (change < 65) {
            // &victim - objects.data() turns the reference back into an index for erase.
            objects.erase(objects.begin() + (&victim - objects.data()));
        } else if (change < 75) {
            objects.insert(objects.begin() + percent(random) % static_cast<int>(objects.size()), anyWall());
        } else if (change < 85) {
            objects.insert(objects.begin() + percent(random) % static_cast<int>(objects.size()), anyMover());
        } else {
            // A wall and a mover swap places in the list.
            std::swap(victim, objects[static_cast<std::size_t>(percent(random)) % objects.size()]);
        }
        // Only position changes, so each mover keeps its size for the whole test.
        for (const auto& object : objects)
            if (!object->is(Kinds::boundary())) {
                auto& bounds = object->findComponent<RectCollisionCP>()->bounds;
                bounds.left = place(random);
                bounds.top = place(random);
            }
        expectSameContacts(objects, "round " + std::to_string(round));
    }
}

TEST_F(BroadPhase, OddRectanglesMeetWhatTheyOverlapAndNothingElse)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        sf::FloatRect mover;
    };
    // Player and Crate get the same rectangle, so each case pairs two movers with each other as
    // well as with the walls. Worked case: on a shared edge, x 100 to 120 meets wall 0 only at its
    // right edge x = 100, which testOverlap does not count, and overlaps wall 1 at x 90 to 110.
    const Case cases[] = {
        {"far outside the walls", {-1e6f, -1e6f, 32.f, 32.f}}, {"covering every wall", {-1e7f, -1e7f, 2e7f, 2e7f}},
        {"negative size", {140.f, 40.f, -60.f, -30.f}},        {"on a shared edge", {100.f, 0.f, 20.f, 20.f}},
        {"infinitely wide", {0.f, 10.f, infinity, 5.f}},       {"not a number", {nan, 10.f, 5.f, 5.f}},
        {"huge coordinates", {3e38f, 3e38f, 1.f, 1.f}},
    };
    // Walls 0 and 1 overlap each other and wall 3 crosses walls 0 and 2; one wall lies far away
    // and one has a NaN left edge.
    const sf::FloatRect walls[] = {
        {0.f, 0.f, 100.f, 20.f},   {90.f, 0.f, 20.f, 200.f},     {0.f, 180.f, 100.f, 20.f},
        {-5.f, -5.f, 10.f, 300.f}, {5000.f, 5000.f, 10.f, 10.f}, {nan, 0.f, 10.f, 10.f},
    };
    for (const auto& c : cases) {
        ObjectList objects;
        objects.push_back(makeObject("Player", c.mover));
        for (std::size_t i = 0; i < std::size(walls); ++i)
            objects.push_back(makeObject("BoundaryWall" + std::to_string(i), walls[i]));
        objects.push_back(makeObject("Crate", c.mover));
        expectSameContacts(objects, c.name);
    }
}

TEST(StaticGrid, AnswersEveryBoxThatMayOverlapOnce)
{
    std::mt19937 random(3);
    // Heights are an eighth of the width range, so boxes are mostly long and flat, and some are
    // zero wide or high.
    std::uniform_real_distribution<float> place(-500.f, 40000.f), side(0.f, 2000.f);
    std::vector<sf::FloatRect> boxes;
    for (int i = 0; i < 400; ++i)
        boxes.emplace_back(place(random), place(random), side(random), side(random) / 8.f);
    StaticGrid grid;
    grid.build(boxes);
    for (int q = 0; q < 300; ++q) {
        const sf::FloatRect area(place(random), place(random), side(random) / 4.f, side(random) / 4.f);
        std::vector<std::uint32_t> found;
        // Extra candidates that do not overlap are allowed; only a repeated or absent index fails.
        grid.query(area, found);
        std::vector<std::uint32_t> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "a box answered twice";
        for (std::uint32_t k = 0; k < boxes.size(); ++k) {
            sf::Vector2f normal;
            float penetration = 0.f;
            // Every box that testOverlap reports as overlapping the area must be among the
            // answers, found by binary search in the sorted copy.
            if (testOverlap(area, boxes[k], normal, penetration)) {
                ASSERT_TRUE(std::binary_search(sorted.begin(), sorted.end(), k)) << "query " << q << " box " << k;
            }
        }
    }
}

} // namespace
