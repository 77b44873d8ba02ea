#pragma once

#include "objects/Component.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class StateHash;
class World;

// A named bag of components, of the kinds it was made as. The id names the object ("Player1",
// "Skeleton11"); what the object is never comes from it.
class GameObject {
public:
    // A kind of object the game tells apart (its schema's "Player", "Skeleton", or a role such as
    // "Enemy"): one bit, given out by tagFor. An object carries the bits of every kind it is.
    using Tag = std::uint32_t;
    // The tag of the kind so named; the same name always gets the same tag. A game has at most
    // 32 kinds.
    static Tag tagFor(const std::string& kind);

    // The kinds are fixed here, once: nothing changes them later.
    explicit GameObject(std::string id, Tag kinds = 0);

    std::string getId() const { return id; }
    // The id by reference, for the passes run every tick.
    const std::string& idRef() const { return id; }
    // Whether the object is of any of `kinds`.
    bool is(Tag kinds) const { return (kindTags & kinds) != 0; }
    Tag kinds() const { return kindTags; }
    // The world the object was last put into, or nullptr. Borrowed: valid while that world lives.
    World* world() const { return home; }

    void addComponent(std::shared_ptr<Component> component);

    // Every component whose dynamic type is T or derived from T, in the order they were added.
    template <typename T>
    std::vector<std::shared_ptr<T>> getComponents() const
    {
        std::vector<std::shared_ptr<T>> found;
        appendComponents(found);
        return found;
    }

    // The same, appended to a list the caller keeps (nothing allocated once it is large enough).
    template <typename T>
    void appendComponents(std::vector<std::shared_ptr<T>>& list) const
    {
        for (const Match& match : matchesOf<T>())
            list.emplace_back(components[match.index], static_cast<T*>(match.typed));
    }

    // The first component of type T, or an empty pointer; allocates nothing.
    template <typename T>
    std::shared_ptr<T> getComponent() const
    {
        const auto& matches = matchesOf<T>();
        if (matches.empty())
            return nullptr;
        return std::shared_ptr<T>(components[matches.front().index], static_cast<T*>(matches.front().typed));
    }

    // The first component of type T, or nullptr, without taking a share: for the hot paths, and
    // valid for as long as the object lives.
    template <typename T>
    T* findComponent() const
    {
        const auto& matches = matchesOf<T>();
        return matches.empty() ? nullptr : static_cast<T*>(matches.front().typed);
    }

    // Calls visit(T&) for every component of type T, in order. visit may look components up but
    // must not add any to this object.
    template <typename T, typename Visit>
    void forEachComponent(Visit&& visit) const
    {
        for (const Match& match : matchesOf<T>())
            visit(*static_cast<T*>(match.typed));
    }

    template <typename T>
    bool hasComponent() const
    {
        return !matchesOf<T>().empty();
    }

    const std::vector<std::shared_ptr<Component>>& getAllComponents() const { return components; }

    // Feeds in the id, each component's type and id, and each component's own state, in order.
    void hashState(StateHash& hash) const;

    // Set by the level on a wall once its first update has placed it: from then on nothing of it
    // changes (not its components, not its collider's bounds), and the level's per-frame passes
    // and the contact pass leave it alone.
    bool atRest = false;

private:
    // A component of some type T: its place in the list and the pointer converted to T.
    struct Match {
        std::size_t index;
        void* typed;
    };
    struct TypeLookup {
        const void* type;
        std::vector<Match> matches;
    };

    // One address per component type, to key the lookups by.
    template <typename T>
    static const void* typeKey()
    {
        static char key;
        return &key;
    }

    // Components are only ever appended, so the answer for a type stays right until the next
    // addComponent, which forgets every answer. The lookups run every frame (dynamic casts down a
    // list of a dozen components); the answers are worked out once.
    template <typename T>
    const std::vector<Match>& matchesOf() const
    {
        const void* type = typeKey<T>();
        for (const TypeLookup& lookup : lookups)
            if (lookup.type == type)
                return lookup.matches;
        TypeLookup lookup{type, {}};
        for (std::size_t i = 0; i < components.size(); ++i)
            if (T* typed = dynamic_cast<T*>(components[i].get()))
                lookup.matches.push_back({i, typed});
        lookups.push_back(std::move(lookup));
        return lookups.back().matches;
    }

    friend class World;

    std::string id;
    Tag kindTags = 0;
    World* home = nullptr;
    std::vector<std::shared_ptr<Component>> components;
    // A deque keeps every answer where it is while more are added.
    mutable std::deque<TypeLookup> lookups;
};
