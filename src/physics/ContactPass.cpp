#include "physics/ContactPass.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/ContactRules.hpp"
#include "physics/Physics.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::uint32_t notAWallAtRest = UINT32_MAX;

bool sameObject(const std::weak_ptr<GameObject>& known, const std::shared_ptr<GameObject>& object)
{
    return !known.owner_before(object) && !object.owner_before(known);
}

bool sameBounds(const sf::FloatRect& a, const sf::FloatRect& b)
{
    // Bit for bit, so that a NaN edge that stays a NaN counts as unchanged.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool canLead(const GameObject& object)
{
    return object.hasComponent<RigidBodyCP>() && object.hasComponent<TransformationCP>();
}

} // namespace

void ContactPass::detect(const std::vector<std::shared_ptr<GameObject>>& objects,
                         std::vector<std::shared_ptr<Manifold>>& manifolds, ContactRules& rules)
{
    if (!admitAsBefore(objects, rules))
        admitAll(objects, rules);
    gatherPairs();
    findContacts(manifolds);
    // The watched pairs change no collider, so they can follow the contacts instead of being
    // woven between them.
    for (std::uint32_t place = 0; place < participants.size(); ++place)
        if (participants[place].watched)
            watchPairsOf(place, rules);
}

// Takes the whole list in afresh, and sorts the walls into the grid again if they changed.
void ContactPass::admitAll(const std::vector<std::shared_ptr<GameObject>>& objects, ContactRules& rules)
{
    participants.clear();
    wallPlaces.clear();
    moverPlaces.clear();
    wallsChanged = false;
    for (std::size_t index = 0; index < objects.size(); ++index)
        admit(objects[index], index, rules);
    seen.resize(objects.size());
    const auto* first = reinterpret_cast<const unsigned char*>(objects.data());
    seenBytes.assign(first, first + objects.size() * sizeof(objects[0]));
    if (wallsChanged || wallPlaces.size() != walls.size())
        rebuildWalls();
}

// Takes the object at `index` of the list into the pass. A wall at rest that stood at the same
// place in the last call is taken as it was, without reading the object at all: nothing of a
// wall at rest changes. Any other wall that is the one the last call saw in its turn is taken
// without a component lookup, its bounds compared with what the grid was made from.
void ContactPass::admit(const std::shared_ptr<GameObject>& object, std::size_t index, ContactRules& rules)
{
    const auto place = static_cast<std::uint32_t>(participants.size());
    if (index < seen.size()) {
        const Seen& before = seen[index];
        if (before.wall == wallPlaces.size() && !wallsChanged && before.wall < walls.size() &&
            sameObject(before.object, object)) {
            const Wall& known = walls[before.wall];
            participants.push_back({&object, known.collider, known.leads, known.watched});
            wallPlaces.push_back(place);
            return;
        }
    }
    if (index >= seen.size())
        seen.resize(index + 1);
    seen[index] = {object, notAWallAtRest, Seen::leftOut, 0, place};
    if (!object || rules.sitsOut(*object))
        return;
    seen[index].role = Seen::taken;
    const bool wall = rules.isWall(*object);
    if (wall) {
        const auto number = static_cast<std::uint32_t>(wallPlaces.size());
        if (object->atRest)
            seen[index].wall = number;
        if (!wallsChanged && number < walls.size()) {
            const Wall& known = walls[number];
            if (known.components == object->getAllComponents().size() && sameObject(known.object, object)) {
                participants.push_back({&object, known.collider, known.leads, known.watched});
                wallPlaces.push_back(place);
                if (!sameBounds(known.bounds, known.collider->bounds))
                    wallsChanged = true;
                return;
            }
        }
        wallsChanged = true;
    }
    const auto* collider = object->findComponent<RectCollisionCP>();
    if (!collider) {
        seen[index] = {object, notAWallAtRest, Seen::noCollider, object->getAllComponents().size(), place};
        return;
    }
    participants.push_back({&object, collider, canLead(*object), rules.watches(*object)});
    (wall ? wallPlaces : moverPlaces).push_back(place);
}

// Takes the list in as the last call did, when it holds the same objects in the same places:
// the walls at rest as they were, without reading them; the rest looked at afresh. Answers false,
// having changed nothing, where that would not be what admit makes of the list.
bool ContactPass::admitAsBefore(const std::vector<std::shared_ptr<GameObject>>& objects, ContactRules& rules)
{
    const std::size_t bytes = objects.size() * sizeof(objects[0]);
    if (objects.empty() || objects.size() != seen.size() || seenBytes.size() != bytes ||
        std::memcmp(seenBytes.data(), static_cast<const void*>(objects.data()), bytes) != 0)
        return false;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        Seen& before = seen[index];
        if (before.role == Seen::leftOut || before.wall != notAWallAtRest)
            continue;
        const GameObject& object = *objects[index];
        if (before.role == Seen::noCollider) {
            if (object.getAllComponents().size() != before.components)
                return false;
            continue;
        }
        const auto* collider = object.findComponent<RectCollisionCP>();
        const Participant& participant = participants[before.place];
        if (collider != participant.collider || canLead(object) != participant.leads)
            return false;
        if (rules.isWall(object)) {
            const auto number = static_cast<std::size_t>(
                std::lower_bound(wallPlaces.begin(), wallPlaces.end(), before.place) - wallPlaces.begin());
            const Wall& known = walls[number];
            if (known.components != object.getAllComponents().size() || !sameBounds(known.bounds, collider->bounds))
                return false;
            // A wall that has come to rest since is taken without a look from now on.
            if (object.atRest)
                before.wall = static_cast<std::uint32_t>(number);
        }
    }
    return true;
}

// Sorts the walls into the grid again and finds the overlaps among them.
void ContactPass::rebuildWalls()
{
    walls.clear();
    std::vector<sf::FloatRect> boxes;
    for (std::uint32_t place : wallPlaces) {
        const Participant& wall = participants[place];
        walls.push_back({*wall.object, (*wall.object)->getAllComponents().size(), wall.collider, wall.leads,
                         wall.watched, wall.collider->bounds});
        boxes.push_back(wall.collider->bounds);
    }
    grid.build(boxes);
    wallContacts.clear();
    sf::Vector2f normal;
    float penetration = 0.f;
    for (std::uint32_t k = 0; k < boxes.size(); ++k) {
        if (!walls[k].leads)
            continue;
        found.clear();
        grid.query(boxes[k], found);
        for (std::uint32_t other : found)
            if (other > k && testOverlap(boxes[k], boxes[other], normal, penetration))
                wallContacts.emplace_back(k, other);
    }
}

// Every pair that can touch, as places in the participant list, in list order: the overlaps
// among the walls as known, every mover against the walls in its cells and against every other
// mover. A pair counts only where its earlier object leads.
void ContactPass::gatherPairs()
{
    pairs.clear();
    auto offer = [&](std::uint32_t a, std::uint32_t b) {
        const Pair pair = a < b ? Pair(a, b) : Pair(b, a);
        if (participants[pair.first].leads)
            pairs.push_back(pair);
    };
    for (const Pair& contact : wallContacts)
        pairs.emplace_back(wallPlaces[contact.first], wallPlaces[contact.second]);
    for (std::size_t m = 0; m < moverPlaces.size(); ++m) {
        const std::uint32_t mover = moverPlaces[m];
        found.clear();
        grid.query(participants[mover].collider->bounds, found);
        for (std::uint32_t wall : found)
            offer(mover, wallPlaces[wall]);
        for (std::size_t n = m + 1; n < moverPlaces.size(); ++n)
            offer(mover, moverPlaces[n]);
    }
    std::sort(pairs.begin(), pairs.end());
}

void ContactPass::findContacts(std::vector<std::shared_ptr<Manifold>>& manifolds) const
{
    for (const Pair& pair : pairs) {
        const Participant& first = participants[pair.first];
        const Participant& second = participants[pair.second];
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
}

// The watched pairs of the object at `watchedPlace`, in list order: every leading mover before
// it, and the leading walls before it that meet one of its areas. The walls that meet none stand
// for one another (see ContactRules::pairWatched): the first of them is told of for all.
void ContactPass::watchPairsOf(std::uint32_t watchedPlace, ContactRules& rules)
{
    const GameObject& watched = **participants[watchedPlace].object;
    auto& places = watchedPlaces;
    places.clear();
    for (std::uint32_t place : moverPlaces) {
        if (place >= watchedPlace)
            break;
        if (participants[place].leads)
            places.push_back(place);
    }
    for (std::uint32_t place : wallPlaces) {
        if (place >= watchedPlace)
            break;
        if (participants[place].leads) {
            places.push_back(place);
            break;
        }
    }
    areas.clear();
    rules.wallAreas(watched, areas);
    for (const sf::FloatRect& area : areas) {
        found.clear();
        grid.query(area, found);
        for (std::uint32_t wall : found) {
            const std::uint32_t place = wallPlaces[wall];
            if (place < watchedPlace && participants[place].leads)
                places.push_back(place);
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (std::uint32_t place : places) {
        const Participant& first = participants[place];
        rules.pairWatched(**first.object, watched, first.collider->bounds);
    }
}
