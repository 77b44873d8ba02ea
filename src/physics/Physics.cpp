#include "physics/Physics.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/CharmBA.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "player/DashCP.hpp"

#include <cmath>

namespace {

constexpr float subStepSeconds = 0.001f;

// Enemies take part in neither the contact test nor the charm test.
bool excluded(const GameObject& object) { return object.idContains("Skeleton"); }

bool givesWay(const GameObject& object)
{
    return object.hasComponent<RigidBodyCP>() && !object.idContains("Boundary");
}

} // namespace

// The boss's thrown heart: whether it charms the player P or ends on the wall P, where Q is the
// boss that threw it and A is P's collider. Runs for every pair, whether or not they touch.
static void charmTest(const GameObject& P, const GameObject& Q, const RectCollisionCP& A)
{
    if (!Q.idContains("Boss"))
        return;
    const bool wall = P.idContains("Boundary");
    // Only the dash's invulnerability lets the player pass through a heart.
    bool player = false;
    if (P.idContains("Player")) {
        if (auto dash = P.getComponent<DashCP<sf::Keyboard::Key>>())
            player = !dash->invulnerable;
        else if (auto padDash = P.getComponent<DashCP<GamepadButton>>())
            player = !padDash->invulnerable;
    }
    if (!player && !wall)
        return;

    // One scheduler, and so one heart, per player; a heart charms only the player it was thrown at.
    Q.forEachComponent<BossAttackCP>([&](BossAttackCP& scheduler) {
        auto* charm = dynamic_cast<CharmBA*>(scheduler.charmAbility.get());
        if (!charm)
            return;
        const bool charms = player && scheduler.target.lock().get() == &P;
        if (!charms && !wall)
            return;
        // The middle ninth of the heart's sprite: its transparent rim does not count.
        const sf::FloatRect g = charm->sprite.getGlobalBounds();
        charm->hitRect = sf::FloatRect(g.left + g.width / 3.f, g.top + g.height / 3.f, g.width / 3.f, g.height / 3.f);
        sf::Vector2f normal;
        float penetration = 0.f;
        if (!testOverlap(A.bounds, charm->hitRect, normal, penetration))
            return;
        if (charms)
            charm->activate();
        charm->active = false;
        charm->position = sf::Vector2f(0.f, 0.f);
    });
}

namespace {

// Every pair, looked up afresh: the pass exactly as first written, kept for stepPhysicsLiteral.
void detectEveryPair(const ObjectList& objects, ManifoldList& manifolds)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& first = objects[i];
        if (!first || !first->hasComponent<RigidBodyCP>())
            continue;
        // A body the response could not move back, or with nothing to test, sits the pass out.
        auto firstCollider = first->getComponent<RectCollisionCP>();
        if (!firstCollider || !first->hasComponent<TransformationCP>() || excluded(*first))
            continue;
        for (std::size_t j = i + 1; j < objects.size(); ++j) {
            const auto& second = objects[j];
            if (!second || excluded(*second))
                continue;
            auto secondCollider = second->getComponent<RectCollisionCP>();
            if (!secondCollider)
                continue;
            sf::Vector2f normal;
            float penetration = 0.f;
            if (testOverlap(firstCollider->bounds, secondCollider->bounds, normal, penetration)) {
                auto manifold = std::make_shared<Manifold>();
                manifold->objectA = first;
                manifold->objectB = second;
                manifold->penetration = penetration;
                manifold->normal = normal;
                manifolds.push_back(std::move(manifold));
            }
            charmTest(*first, *second, *firstCollider);
        }
    }
}

} // namespace

float& physicsAccumulator()
{
    static float accumulator = 0.f;
    return accumulator;
}

ManifoldList& physicsManifolds()
{
    static ManifoldList manifolds;
    return manifolds;
}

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

namespace {

// What the pass needs to know of one object that can take part in a contact.
struct Participant {
    const std::shared_ptr<GameObject>* object;
    const RectCollisionCP* collider;
    // Has a rigid body and a transformation: can stand first in a pair.
    bool leads;
    bool boss;
};

// The objects that can be in a pair, in list order: not empty, not enemies, with a collider. The
// storage is kept from call to call.
const std::vector<Participant>& participants(const ObjectList& objects)
{
    static std::vector<Participant> found;
    found.clear();
    for (const auto& object : objects) {
        if (!object || excluded(*object))
            continue;
        const auto* collider = object->findComponent<RectCollisionCP>();
        if (!collider)
            continue;
        const bool leads = object->hasComponent<RigidBodyCP>() && object->hasComponent<TransformationCP>();
        found.push_back({&object, collider, leads, object->idContains("Boss")});
    }
    return found;
}

} // namespace

// The pairs of detectEveryPair in the same order, with each object's kind and collider looked up
// once instead of once per pair.
void detectCollisions(const ObjectList& objects, ManifoldList& manifolds)
{
    const auto& list = participants(objects);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Participant& first = list[i];
        if (!first.leads)
            continue;
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const Participant& second = list[j];
            sf::Vector2f normal;
            float penetration = 0.f;
            if (testOverlap(first.collider->bounds, second.collider->bounds, normal, penetration)) {
                auto manifold = std::make_shared<Manifold>();
                manifold->objectA = *first.object;
                manifold->objectB = *second.object;
                manifold->penetration = penetration;
                manifold->normal = normal;
                manifolds.push_back(std::move(manifold));
            }
            if (second.boss)
                charmTest(**first.object, **second.object, *first.collider);
        }
    }
}

void resolveCollisions(const ManifoldList& manifolds)
{
    for (const auto& manifold : manifolds) {
        const auto& a = manifold->objectA;
        const auto& b = manifold->objectB;
        auto colliderA = a->getComponent<RectCollisionCP>();
        auto colliderB = b->getComponent<RectCollisionCP>();
        if (!colliderA || !colliderB)
            continue;
        // Two solid colliders overlap without any response.
        if (!colliderA->isTrigger && !colliderB->isTrigger)
            continue;
        // Walls never move: the other body gives way.
        if (givesWay(*a))
            a->getComponent<RigidBodyCP>()->onCollision(b);
        else if (givesWay(*b))
            b->getComponent<RigidBodyCP>()->onCollision(a);
    }
}

void stepPhysics(float dt, const ObjectList& objects)
{
    float& accumulator = physicsAccumulator();
    accumulator += dt;
    if (!(accumulator > subStepSeconds))
        return;
    // Collider bounds move only in RectCollisionCP::update, so every sub-step of a frame tests the
    // same rectangles, and every response does what the first one did: the body goes back to the
    // same snapshot, the heart that ended stays ended (activate does nothing for a heart that is
    // not flying). One pass does the work of them all; the clock then counts the sub-steps off
    // exactly as the loop would, so the remainder carries over unchanged.
    ManifoldList& manifolds = physicsManifolds();
    manifolds.clear();
    detectCollisions(objects, manifolds);
    resolveCollisions(manifolds);
    while (accumulator > subStepSeconds)
        accumulator -= subStepSeconds;
}

void stepPhysicsLiteral(float dt, const ObjectList& objects)
{
    float& accumulator = physicsAccumulator();
    ManifoldList& manifolds = physicsManifolds();
    accumulator += dt;
    while (accumulator > subStepSeconds) {
        manifolds.clear();
        detectEveryPair(objects, manifolds);
        resolveCollisions(manifolds);
        accumulator -= subStepSeconds;
    }
}
