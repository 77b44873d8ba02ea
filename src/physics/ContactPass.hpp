#pragma once

#include "physics/Manifold.hpp"
#include "physics/StaticGrid.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ContactRules;
class GameObject;
class RectCollisionCP;

// The detection pass over one level's objects, testing only the pairs that can touch: the walls
// are sorted into a grid once, and a mover meets only the walls in its cells. What it learns of
// the walls is kept from call to call, checked against the list it is given each time.
class ContactPass {
public:
    // Appends the contacts of `objects` in the order the every-pair pass finds them, then tells
    // the rules of the watched pairs in that pass's order.
    void detect(const std::vector<std::shared_ptr<GameObject>>& objects,
                std::vector<std::shared_ptr<Manifold>>& manifolds, ContactRules& rules);

private:
    // What the pass needs to know of one object that can take part in a contact.
    struct Participant {
        const std::shared_ptr<GameObject>* object;
        const RectCollisionCP* collider;
        // Has a rigid body and a transformation: can stand first in a pair.
        bool leads;
        bool watched;
    };

    // A wall as the pass last saw it: while the same walls stand in the same order with the same
    // bounds, the grid and the overlaps among them stay as they were.
    struct Wall {
        std::weak_ptr<GameObject> object;
        std::size_t components;
        const RectCollisionCP* collider;
        bool leads;
        bool watched;
        sf::FloatRect bounds;
    };

    // What stood at one place of the list in the last call, and, for a wall at rest, its number.
    struct Seen {
        std::weak_ptr<GameObject> object;
        std::uint32_t wall;
        // What the pass made of it: left out for good (sitting out, or nothing), left out for want
        // of a collider (with its number of components then), or taken in at `place`.
        enum Role : unsigned char { leftOut, noCollider, taken } role;
        std::size_t components;
        std::uint32_t place;
    };

    // The two places in the participant list of a pair that may touch, the earlier first.
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    void admitAll(const std::vector<std::shared_ptr<GameObject>>& objects, ContactRules& rules);
    void admit(const std::shared_ptr<GameObject>& object, std::size_t index, ContactRules& rules);
    bool admitAsBefore(const std::vector<std::shared_ptr<GameObject>>& objects, ContactRules& rules);
    void rebuildWalls();
    void gatherPairs();
    void findContacts(std::vector<std::shared_ptr<Manifold>>& manifolds) const;
    void watchPairsOf(std::uint32_t watchedPlace, ContactRules& rules);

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
    std::vector<std::uint32_t> watchedPlaces;
    std::vector<sf::FloatRect> areas;
    bool wallsChanged = false;
};
