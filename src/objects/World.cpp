/*
 * Owns a level's objects as shared pointers in update order, marks each added object with this
 * world as its home, and answers lookups by scanning that list in order. clear, which the
 * destructor also runs, drops the objects and the queued events, unsetting home only where it
 * still points here.
 */
#include "objects/World.hpp"

#include "objects/TransformationCP.hpp"

#include <algorithm>

World::~World() { clear(); }

void World::add(std::shared_ptr<GameObject> object)
{
    object->home = this;
    objects.push_back(std::move(object));
}

void World::clear()
{
    // An object someone else still holds (a test, a spawner's reserve) no longer answers to this world.
    for (const auto& object : objects)
        if (object->home == this)
            object->home = nullptr;
    objects.clear();
    queued.clear();
}

bool World::contains(const GameObject& object) const
{
    // Matches by address, so a copy of an object counts as absent.
    return std::any_of(objects.begin(), objects.end(), [&](const auto& held) { return held.get() == &object; });
}

GameObject* World::first(GameObject::Tag kinds) const
{
    for (const auto& object : objects)
        if (object->is(kinds))
            return object.get();
    return nullptr;
}

void World::within(GameObject::Tag kinds, const sf::Vector2f& point, float radius,
                   std::vector<GameObject*>& found) const
{
    // Compares squared distances, so no square root is taken: radius 3 gives 9, and an offset of
    // (2, 2) gives 8, which is inside; a point exactly on the circle counts.
    const float reach = radius * radius;
    for (const auto& object : objects) {
        if (!object->is(kinds))
            continue;
        auto* transformation = object->findComponent<TransformationCP>();
        if (!transformation)
            continue;
        const sf::Vector2f offset = transformation->getPosition() - point;
        if (offset.x * offset.x + offset.y * offset.y <= reach)
            found.push_back(object.get());
    }
}

ObjectHandle World::handleOf(const GameObject& object) const
{
    // The handle is made from the owning pointer, so it expires with it; an object not in the list
    // gets an empty handle, whose get is nullptr.
    for (const auto& held : objects)
        if (held.get() == &object)
            return ObjectHandle(held);
    return ObjectHandle();
}
