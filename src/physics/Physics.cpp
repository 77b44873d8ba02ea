#include "physics/Physics.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/CharmBA.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "physics/StaticGrid.hpp"
#include "player/DashCP.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr float subStepSeconds = 0.001f;

// Enemies take part in neither the contact test nor the charm test.
bool excluded(const GameObject& object) { return object.is(GameObject::skeleton); }

// The middle ninth of the heart's sprite: its transparent rim does not count.
sf::FloatRect heartHitBox(const CharmBA& charm)
{
    const sf::FloatRect g = charm.sprite.getGlobalBounds();
    return sf::FloatRect(g.left + g.width / 3.f, g.top + g.height / 3.f, g.width / 3.f, g.height / 3.f);
}

bool givesWay(const GameObject& object)
{
    return object.hasComponent<RigidBodyCP>() && !object.is(GameObject::boundary);
}

} // namespace

// The boss's thrown heart: whether it charms the player P or ends on the wall P, where Q is the
// boss that threw it and A is P's collider. Runs for every pair, whether or not they touch.
static void charmTest(const GameObject& P, const GameObject& Q, const RectCollisionCP& A)
{
    if (!Q.is(GameObject::boss))
        return;
    const bool wall = P.is(GameObject::boundary);
    // Only the dash's invulnerability lets the player pass through a heart.
    bool player = false;
    if (P.is(GameObject::player)) {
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
        charm->hitRect = heartHitBox(*charm);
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
    bool player;
};

// A wall as the pass last saw it: while the same walls stand in the same order with the same
// bounds, the grid and the overlaps among them stay as they were.
struct Wall {
    std::weak_ptr<GameObject> object;
    std::size_t components;
    const RectCollisionCP* collider;
    bool leads;
    bool boss;
    bool player;
    sf::FloatRect bounds;
};

// What stood at one place of the list in the last call, and, for a wall at rest, its number.
struct Seen {
    std::weak_ptr<GameObject> object;
    std::uint32_t wall;
    // What the pass made of it: left out for good (an enemy, or nothing), left out for want of a
    // collider (with its number of components then), or taken in at `place`.
    enum Role : unsigned char { leftOut, noCollider, taken } role;
    std::size_t components;
    std::uint32_t place;
};
constexpr std::uint32_t notAWallAtRest = UINT32_MAX;

// The two places in the participant list of a pair that may touch, the earlier first.
using Pair = std::pair<std::uint32_t, std::uint32_t>;

// The pass's storage, kept from call to call: what it knows of the walls, and this call's lists.
struct ContactPass {
    std::vector<Participant> participants;
    // Places in `participants` of the walls (in wall order) and of everything else.
    std::vector<std::uint32_t> wallPlaces;
    std::vector<std::uint32_t> moverPlaces;
    std::vector<Wall> walls;
    std::vector<Seen> seen;
    // The bytes of the handles in the list the last call was given. While seen holds on to the
    // objects, no other object can come to have the same handle, so equal bytes mean the same
    // objects in the same places.
    std::vector<unsigned char> seenBytes;
    StaticGrid grid;
    // Overlapping walls, as wall numbers, the first of each pair leading.
    std::vector<Pair> wallContacts;
    std::vector<Pair> pairs;
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> charmPlaces;
    bool wallsChanged = false;
};

ContactPass& contactPass()
{
    static ContactPass pass;
    return pass;
}

bool sameObject(const std::weak_ptr<GameObject>& known, const std::shared_ptr<GameObject>& object)
{
    return !known.owner_before(object) && !object.owner_before(known);
}

bool sameBounds(const sf::FloatRect& a, const sf::FloatRect& b)
{
    // Bit for bit, so that a NaN edge that stays a NaN counts as unchanged.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Takes the object at `index` of the list into the pass. A wall at rest that stood at the same
// place in the last call is taken as it was, without reading the object at all: nothing of a
// wall at rest changes. Any other wall that is the one the last call saw in its turn is taken
// without a component lookup, its bounds compared with what the grid was made from.
void admit(ContactPass& pass, const std::shared_ptr<GameObject>& object, std::size_t index)
{
    const auto place = static_cast<std::uint32_t>(pass.participants.size());
    if (index < pass.seen.size()) {
        const Seen& seen = pass.seen[index];
        if (seen.wall == pass.wallPlaces.size() && !pass.wallsChanged && seen.wall < pass.walls.size() &&
            sameObject(seen.object, object)) {
            const Wall& known = pass.walls[seen.wall];
            pass.participants.push_back({&object, known.collider, known.leads, known.boss, known.player});
            pass.wallPlaces.push_back(place);
            return;
        }
    }
    if (index >= pass.seen.size())
        pass.seen.resize(index + 1);
    pass.seen[index] = {object, notAWallAtRest, Seen::leftOut, 0, place};
    if (!object || object->is(GameObject::skeleton))
        return;
    pass.seen[index].role = Seen::taken;
    if (object->is(GameObject::boundary)) {
        const auto number = static_cast<std::uint32_t>(pass.wallPlaces.size());
        if (object->atRest)
            pass.seen[index].wall = number;
        if (!pass.wallsChanged && number < pass.walls.size()) {
            const Wall& known = pass.walls[number];
            if (known.components == object->getAllComponents().size() && sameObject(known.object, object)) {
                pass.participants.push_back({&object, known.collider, known.leads, known.boss, known.player});
                pass.wallPlaces.push_back(place);
                if (!sameBounds(known.bounds, known.collider->bounds))
                    pass.wallsChanged = true;
                return;
            }
        }
        pass.wallsChanged = true;
    }
    const auto* collider = object->findComponent<RectCollisionCP>();
    if (!collider) {
        pass.seen[index] = {object, notAWallAtRest, Seen::noCollider, object->getAllComponents().size(), place};
        return;
    }
    const bool leads = object->hasComponent<RigidBodyCP>() && object->hasComponent<TransformationCP>();
    pass.participants.push_back(
        {&object, collider, leads, object->is(GameObject::boss), object->is(GameObject::player)});
    (object->is(GameObject::boundary) ? pass.wallPlaces : pass.moverPlaces).push_back(place);
}

// Takes the list in as the last call did, when it holds the same objects in the same places:
// the walls at rest as they were, without reading them; the rest looked at afresh. Answers false,
// having changed nothing, where that would not be what admit makes of the list.
bool admitAsBefore(ContactPass& pass, const ObjectList& objects)
{
    const std::size_t bytes = objects.size() * sizeof(objects[0]);
    if (objects.empty() || objects.size() != pass.seen.size() || pass.seenBytes.size() != bytes ||
        std::memcmp(pass.seenBytes.data(), static_cast<const void*>(objects.data()), bytes) != 0)
        return false;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        Seen& seen = pass.seen[index];
        if (seen.role == Seen::leftOut || seen.wall != notAWallAtRest)
            continue;
        const GameObject& object = *objects[index];
        if (seen.role == Seen::noCollider) {
            if (object.getAllComponents().size() != seen.components)
                return false;
            continue;
        }
        const auto* collider = object.findComponent<RectCollisionCP>();
        const bool leads = object.hasComponent<RigidBodyCP>() && object.hasComponent<TransformationCP>();
        Participant& participant = pass.participants[seen.place];
        if (collider != participant.collider || leads != participant.leads)
            return false;
        if (object.is(GameObject::boundary)) {
            const auto number = static_cast<std::size_t>(
                std::lower_bound(pass.wallPlaces.begin(), pass.wallPlaces.end(), seen.place) - pass.wallPlaces.begin());
            const Wall& known = pass.walls[number];
            if (known.components != object.getAllComponents().size() || !sameBounds(known.bounds, collider->bounds))
                return false;
            // A wall that has come to rest since is taken without a look from now on.
            if (object.atRest)
                seen.wall = static_cast<std::uint32_t>(number);
        }
    }
    return true;
}

// Sorts the walls into the grid again and finds the overlaps among them.
void rebuildWalls(ContactPass& pass)
{
    pass.walls.clear();
    std::vector<sf::FloatRect> boxes;
    for (std::uint32_t place : pass.wallPlaces) {
        const Participant& wall = pass.participants[place];
        pass.walls.push_back({*wall.object, (*wall.object)->getAllComponents().size(), wall.collider, wall.leads,
                              wall.boss, wall.player, wall.collider->bounds});
        boxes.push_back(wall.collider->bounds);
    }
    pass.grid.build(boxes);
    pass.wallContacts.clear();
    sf::Vector2f normal;
    float penetration = 0.f;
    for (std::uint32_t k = 0; k < boxes.size(); ++k) {
        if (!pass.walls[k].leads)
            continue;
        pass.found.clear();
        pass.grid.query(boxes[k], pass.found);
        for (std::uint32_t other : pass.found)
            if (other > k && testOverlap(boxes[k], boxes[other], normal, penetration))
                pass.wallContacts.emplace_back(k, other);
    }
}

// Every pair that can touch, as places in the participant list, in list order: the overlaps
// among the walls as known, every mover against the walls in its cells and against every other
// mover. A pair counts only where its earlier object leads.
void gatherPairs(ContactPass& pass)
{
    auto& pairs = pass.pairs;
    pairs.clear();
    auto offer = [&](std::uint32_t a, std::uint32_t b) {
        const Pair pair = a < b ? Pair(a, b) : Pair(b, a);
        if (pass.participants[pair.first].leads)
            pairs.push_back(pair);
    };
    for (const Pair& contact : pass.wallContacts)
        pairs.emplace_back(pass.wallPlaces[contact.first], pass.wallPlaces[contact.second]);
    for (std::size_t m = 0; m < pass.moverPlaces.size(); ++m) {
        const std::uint32_t mover = pass.moverPlaces[m];
        pass.found.clear();
        pass.grid.query(pass.participants[mover].collider->bounds, pass.found);
        for (std::uint32_t wall : pass.found)
            offer(mover, pass.wallPlaces[wall]);
        for (std::size_t n = m + 1; n < pass.moverPlaces.size(); ++n)
            offer(mover, pass.moverPlaces[n]);
    }
    std::sort(pairs.begin(), pairs.end());
}

} // namespace

// The charm tests of the boss at `bossPlace`, in list order. Of the pairs the literal pass would
// try, those with a wall that misses every heart only store the heart's hit box, the same value
// each time: one such wall, the first, stands in for all of them.
static void charmTests(ContactPass& pass, std::uint32_t bossPlace)
{
    const Participant& boss = pass.participants[bossPlace];
    auto& places = pass.charmPlaces;
    places.clear();
    for (std::uint32_t place : pass.moverPlaces) {
        if (place >= bossPlace)
            break;
        if (pass.participants[place].leads && pass.participants[place].player)
            places.push_back(place);
    }
    bool firstWall = true;
    for (std::uint32_t place : pass.wallPlaces) {
        if (place >= bossPlace)
            break;
        if (pass.participants[place].leads && firstWall) {
            places.push_back(place);
            firstWall = false;
        }
    }
    (*boss.object)->forEachComponent<BossAttackCP>([&](BossAttackCP& scheduler) {
        const auto* charm = dynamic_cast<const CharmBA*>(scheduler.charmAbility.get());
        if (!charm)
            return;
        pass.found.clear();
        pass.grid.query(heartHitBox(*charm), pass.found);
        for (std::uint32_t wall : pass.found) {
            const std::uint32_t place = pass.wallPlaces[wall];
            if (place < bossPlace && pass.participants[place].leads)
                places.push_back(place);
        }
    });
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (std::uint32_t place : places) {
        const Participant& first = pass.participants[place];
        charmTest(**first.object, **boss.object, *first.collider);
    }
}

// The manifolds of detectEveryPair in the same order, and its charm tests in the same order, with
// only the pairs tested that can touch: each wall is sorted into a grid once, and a mover meets
// only the walls in its cells. The charm tests change no collider, so they can follow the
// contacts instead of being woven between them.
void detectCollisions(const ObjectList& objects, ManifoldList& manifolds)
{
    ContactPass& pass = contactPass();
    if (!admitAsBefore(pass, objects)) {
        pass.participants.clear();
        pass.wallPlaces.clear();
        pass.moverPlaces.clear();
        pass.wallsChanged = false;
        for (std::size_t index = 0; index < objects.size(); ++index)
            admit(pass, objects[index], index);
        pass.seen.resize(objects.size());
        const auto* first = reinterpret_cast<const unsigned char*>(objects.data());
        pass.seenBytes.assign(first, first + objects.size() * sizeof(objects[0]));
        if (pass.wallsChanged || pass.wallPlaces.size() != pass.walls.size())
            rebuildWalls(pass);
    }

    gatherPairs(pass);
    for (const Pair& pair : pass.pairs) {
        const Participant& first = pass.participants[pair.first];
        const Participant& second = pass.participants[pair.second];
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
    }
    for (std::uint32_t place = 0; place < pass.participants.size(); ++place)
        if (pass.participants[place].boss)
            charmTests(pass, place);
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
