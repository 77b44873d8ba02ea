#pragma once

#include "objects/GameObject.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <memory>
#include <vector>

// Names one object of a world without keeping it: it answers the object while the world (or
// whatever else owns it) still has it, and nothing once it is gone, never another object.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(const std::shared_ptr<GameObject>& object) : held(object), raw(object.get()) {}

    // The object, or nullptr once it is gone. Borrowed: valid until the world next lets objects go.
    GameObject* get() const { return held.expired() ? nullptr : raw; }
    bool gone() const { return held.expired(); }
    std::shared_ptr<GameObject> lock() const { return held.lock(); }
    bool operator==(const ObjectHandle& other) const { return get() == other.get(); }

private:
    std::weak_ptr<GameObject> held;
    GameObject* raw = nullptr;
};

// Something that happened in a world during a tick, queued by whoever saw it and handed out in
// order after the step that saw it (World::deliver). The objects are borrowed: valid while the
// event is delivered.
struct WorldEvent {
    enum class Type {
        // A character's death has played out (its stats say dead).
        CharacterDied,
        // The subject lost `amount` health to a blow from `other` (nullptr when nobody stands
        // behind it any more); the blow that kills is one too.
        CharacterHurt,
        // The player `subject` touches `other` (anything but a wall) this step.
        PlayerTouched,
        // The level's rule has decided; the level is left for its end screen after this tick.
        LevelWon,
        LevelLost,
        // A player walked into an open exit (the subject is the player).
        ExitReached,
    };
    Type type = Type::CharacterDied;
    const GameObject* subject = nullptr;
    const GameObject* other = nullptr;
    int amount = 0;
};

// A level's objects: the world owns them, in the order they update, and answers who is where.
// An object added here knows its world (GameObject::world), so its components ask the world
// instead of keeping lists of one another. The kinds it is asked about are the ones each object
// was made with.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Puts an object into the level: it updates from the next pass that reaches its place on.
    void add(std::shared_ptr<GameObject> object);
    // Lets every object go.
    void clear();

    // The objects in update order.
    const std::vector<std::shared_ptr<GameObject>>& list() const { return objects; }
    // The same list for the level's own passes (removing the dead, the physics step). A pass that
    // takes an object out leaves its world pointer as it is: the object may come back (a
    // spawner's reserve).
    std::vector<std::shared_ptr<GameObject>>& ownList() { return objects; }
    std::size_t size() const { return objects.size(); }
    bool contains(const GameObject& object) const;

    // The first object of any of `kinds` in update order, or nullptr.
    GameObject* first(GameObject::Tag kinds) const;
    // Calls visit(GameObject&) for every object of any of `kinds`, in update order. visit may add
    // objects to the world; those it adds are visited too.
    template <typename Visit>
    void forEach(GameObject::Tag kinds, Visit&& visit) const
    {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->is(kinds))
                visit(*objects[i]);
    }
    // Appends the objects of any of `kinds` whose position (TransformationCP) lies within
    // `radius` of `point`, in update order; `found` is the caller's, so that a query run every
    // tick allocates nothing once the list is large enough.
    void within(GameObject::Tag kinds, const sf::Vector2f& point, float radius, std::vector<GameObject*>& found) const;
    ObjectHandle handleOf(const GameObject& object) const;

    // Queues what happened; nothing is told of it until deliver.
    void post(const WorldEvent& event) { queued.push_back(event); }
    // Hands every queued event to handle(const WorldEvent&), in the order they were posted, and
    // empties the queue; events posted meanwhile wait for the next delivery. The queues keep
    // their storage, so a tick allocates nothing for its events.
    template <typename Handle>
    void deliver(Handle&& handle)
    {
        delivering.swap(queued);
        for (const WorldEvent& event : delivering)
            handle(event);
        delivering.clear();
    }

private:
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<WorldEvent> queued;
    std::vector<WorldEvent> delivering;
};
