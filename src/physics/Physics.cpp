#include "physics/Physics.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"

#include <cmath>
#include <utility>

namespace {

constexpr float subStepSeconds = 0.001f;

// The current world's clock and last contacts.
PhysicsWorld::Step& stepState() { return PhysicsWorld::current().step(); }

bool givesWay(const GameObject& object, const ContactRules& rules)
{
    return object.hasComponent<RigidBodyCP>() && !rules.isWall(object);
}

void addManifold(const std::shared_ptr<GameObject>& first, const std::shared_ptr<GameObject>& second, float penetration,
                 const sf::Vector2f& normal, ManifoldList& manifolds)
{
    auto manifold = std::make_shared<Manifold>();
    manifold->objectA = first;
    manifold->objectB = second;
    manifold->penetration = penetration;
    manifold->normal = normal;
    manifolds.push_back(std::move(manifold));
}

// Every pair, looked up afresh: the pass exactly as first written, kept for stepPhysicsLiteral.
void detectEveryPair(const ObjectList& objects, ManifoldList& manifolds, ContactRules& rules)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& first = objects[i];
        if (!first || !first->hasComponent<RigidBodyCP>())
            continue;
        // A body the response could not move back, or with nothing to test, sits the pass out.
        auto firstCollider = first->getComponent<RectCollisionCP>();
        if (!firstCollider || !first->hasComponent<TransformationCP>() || rules.sitsOut(*first))
            continue;
        for (std::size_t j = i + 1; j < objects.size(); ++j) {
            const auto& second = objects[j];
            if (!second || rules.sitsOut(*second))
                continue;
            auto secondCollider = second->getComponent<RectCollisionCP>();
            if (!secondCollider)
                continue;
            sf::Vector2f normal;
            float penetration = 0.f;
            if (testOverlap(firstCollider->bounds, secondCollider->bounds, normal, penetration))
                addManifold(first, second, penetration, normal, manifolds);
            if (rules.watches(*second))
                rules.pairWatched(*first, *second, firstCollider->bounds);
        }
    }
}

} // namespace

float& physicsAccumulator() { return stepState().accumulator; }

ManifoldList& physicsManifolds() { return stepState().manifolds; }

bool testOverlap(const sf::FloatRect& a, const sf::FloatRect& b, sf::Vector2f& normal, float& penetration)
{
    const float dx = (b.left + b.width * 0.5f) - (a.left + a.width * 0.5f);
    const float overlapX = b.width * 0.5f + a.width * 0.5f - std::fabs(dx);
    if (!(overlapX > 0.f))
        return false;
    const float dy = (b.top + b.height * 0.5f) - (a.top + a.height * 0.5f);
    const float overlapY = a.height * 0.5f + b.height * 0.5f - std::fabs(dy);
    if (!(overlapY > 0.f))
        return false;
    // Along the axis of least overlap, from b towards a; ties go to the y axis.
    if (overlapY > overlapX) {
        normal = sf::Vector2f(dx < 0.f ? 1.f : -1.f, 0.f);
        penetration = overlapX;
    } else {
        normal = sf::Vector2f(0.f, dy < 0.f ? 1.f : -1.f);
        penetration = overlapY;
    }
    return true;
}

void detectCollisions(const ObjectList& objects, ManifoldList& manifolds)
{
    PhysicsWorld& world = PhysicsWorld::current();
    world.pass().detect(objects, manifolds, world.rules());
}

void resolveCollisions(const ManifoldList& manifolds)
{
    const ContactRules& rules = PhysicsWorld::current().rules();
    for (const auto& manifold : manifolds) {
        const auto& a = manifold->objectA;
        const auto& b = manifold->objectB;
        auto colliderA = a->getComponent<RectCollisionCP>();
        auto colliderB = b->getComponent<RectCollisionCP>();
        if (!colliderA || !colliderB)
            continue;
        rules.touching(*a, *b);
        // Two colliders neither of which is solid pass through each other.
        if (!colliderA->solid && !colliderB->solid)
            continue;
        // Walls never move: the other body gives way.
        if (givesWay(*a, rules))
            a->getComponent<RigidBodyCP>()->onCollision(b, manifold->normal);
        else if (givesWay(*b, rules))
            b->getComponent<RigidBodyCP>()->onCollision(a, manifold->normal);
    }
}

void stepPhysics(float dt, const ObjectList& objects)
{
    PhysicsWorld::Step& state = stepState();
    state.accumulator += dt;
    if (!(state.accumulator > subStepSeconds))
        return;
    // Collider bounds move only in RectCollisionCP::update, so every sub-step of a frame tests the
    // same rectangles, and every response does what the first one did: the body goes back to the
    // same snapshot, the heart that ended stays ended (activate does nothing for a heart that is
    // not flying). One pass does the work of them all; the clock then counts the sub-steps off
    // exactly as the loop would, so the remainder carries over unchanged.
    state.manifolds.clear();
    detectCollisions(objects, state.manifolds);
    resolveCollisions(state.manifolds);
    while (state.accumulator > subStepSeconds)
        state.accumulator -= subStepSeconds;
}

void stepPhysicsLiteral(float dt, const ObjectList& objects)
{
    PhysicsWorld::Step& state = stepState();
    ContactRules& rules = PhysicsWorld::current().rules();
    state.accumulator += dt;
    while (state.accumulator > subStepSeconds) {
        state.manifolds.clear();
        detectEveryPair(objects, state.manifolds, rules);
        resolveCollisions(state.manifolds);
        state.accumulator -= subStepSeconds;
    }
}
