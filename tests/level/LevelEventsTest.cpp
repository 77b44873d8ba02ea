/*
 * Checks that a World collects the events of a tick, a StatsCP blow and the contacts found by
 * stepPhysics under LevelContactRules, and hands them over in the order they happened, each only
 * once. Locator is reset at both ends so its shared state does not leak into other tests.
 */
#include "characters/Hit.hpp"
#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "core/Locator.hpp"
#include "level/LevelContactRules.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"
#include "physics/Physics.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What happens in a level's tick is told after it, in the order it happened: the blow that hurt
// the player, then what the player walked into; walls are not news.
namespace {

// Each object gets a 32 x 32 box, a transformation at its corner and stats, plus a rigid body when
// it moves. All components are initialised and the box is updated once, so it lies at the corner
// before any physics step.
std::shared_ptr<GameObject> place(World& world, const std::string& id, GameObject::Tag kinds,
                                  const sf::Vector2f& corner, bool solid, bool moves)
{
    auto object = std::make_shared<GameObject>(id, kinds);
    object->addComponent(
        std::make_shared<RectCollisionCP>(solid, object, id + "Collision", sf::Vector2f(32.f, 32.f), 1.f));
    object->addComponent(std::make_shared<TransformationCP>(corner, object, id + "Transformation"));
    if (moves)
        object->addComponent(std::make_shared<RigidBodyCP>(object, id + "RigidBody"));
    object->addComponent(std::make_shared<StatsCP>(object, id + "Stats", 100, 10, id));
    for (const auto& component : object->getAllComponents())
        component->init();
    object->getComponent<RectCollisionCP>()->update(0.f);
    world.add(object);
    return object;
}

// Events reduced to ids, with an empty string for a missing subject or other, so whole lists
// compare with ==.
struct Heard {
    WorldEvent::Type type;
    std::string subject;
    std::string other;
    int amount;
    bool operator==(const Heard& o) const
    {
        return type == o.type && subject == o.subject && other == o.other && amount == o.amount;
    }
};

std::vector<Heard> deliverAll(World& world)
{
    std::vector<Heard> heard;
    world.deliver([&heard](const WorldEvent& e) {
        heard.push_back({e.type, e.subject ? e.subject->getId() : "", e.other ? e.other->getId() : "", e.amount});
    });
    return heard;
}

TEST(LevelEvents, ABlowAndATouchAreToldAfterTheTickInTheOrderTheyHappened)
{
    Locator::reset();
    World world;
    PhysicsWorld physics(std::make_shared<LevelContactRules>());
    const PhysicsWorld::Scope inTheLevel(physics);
    // The hero's box at (100, 100) overlaps the solid wall at (110, 100) and the non-solid lantern
    // at (100, 110); the skeleton at (400, 400) touches nothing.
    const auto hero = place(world, "Player1", Kinds::player(), {100.f, 100.f}, true, true);
    place(world, "Wall", Kinds::boundary(), {110.f, 100.f}, true, false);
    place(world, "Lantern", 0, {100.f, 110.f}, false, false);
    const auto skeleton = place(world, "Skeleton1", Kinds::skeleton() | Kinds::enemy(), {400.f, 400.f}, true, true);

    EXPECT_EQ(hero->getComponent<StatsCP>()->takeDamage(Hit{30, skeleton.get()}), HitOutcome::Hurt);
    stepPhysics(1.f / 60.f, world.list());

    // The blow comes first because it happened before the physics step; the wall contact is not
    // reported.
    const std::vector<Heard> expected = {
        {WorldEvent::Type::CharacterHurt, "Player1", "Skeleton1", 30},
        {WorldEvent::Type::PlayerTouched, "Player1", "Lantern", 0},
    };
    EXPECT_EQ(deliverAll(world), expected);
    // Told once: the next delivery starts empty.
    EXPECT_TRUE(deliverAll(world).empty());

    // A blow that finds nothing to take is not news; a killing blow is.
    hero->getComponent<StatsCP>()->invulnerable = true;
    EXPECT_EQ(hero->getComponent<StatsCP>()->takeDamage(Hit{30, skeleton.get()}), HitOutcome::Dodged);
    EXPECT_EQ(skeleton->getComponent<StatsCP>()->takeDamage(Hit{500, hero.get()}), HitOutcome::Killed);
    // The dodged hit adds nothing, and the killing 500-point blow is reported as 100, the amount
    // it actually took.
    const std::vector<Heard> killed = {{WorldEvent::Type::CharacterHurt, "Skeleton1", "Player1", 100}};
    EXPECT_EQ(deliverAll(world), killed);
    Locator::reset();
}

} // namespace
