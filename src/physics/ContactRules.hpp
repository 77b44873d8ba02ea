#pragma once

#include "objects/GameObject.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <vector>

// What the contact pass asks the game: which objects take part, which are walls, and which pairs
// a rule of the game watches beyond the contact itself (the boss's heart against the player and
// the walls, say). The game names the kinds that sit the pass out and the kinds that are walls;
// by default every object takes part, none is a wall and no pair is watched.
class ContactRules {
public:
    explicit ContactRules(GameObject::Tag sitOut = 0, GameObject::Tag wallKinds = 0)
        : sittingOut(sitOut), walls(wallKinds)
    {
    }
    virtual ~ContactRules() = default;

    // An object that takes part neither in a contact nor in a watched pair.
    virtual bool sitsOut(const GameObject& object) const;
    // A wall never gives way in a contact; while it stands still the pass sorts it into its grid
    // once instead of testing it against everything every frame.
    virtual bool isWall(const GameObject& object) const;

    // Whether the pairs that end in this object are watched.
    virtual bool watches(const GameObject&) const { return false; }
    // Told of the pair (first, watched) once per sub-step, touching or not, where `first` stands
    // earlier in the object list and can lead a pair (it has a rigid body and a transformation);
    // `firstBounds` are its collider's bounds. The pass tells of every mover so placed, and of the
    // walls that meet one of wallAreas, in list order; of the walls that meet none it tells only
    // the first, so this must do the same for each of those.
    virtual void pairWatched(const GameObject&, const GameObject&, const sf::FloatRect&) {}
    // Told of every pair in contact, solid or not, once per step that finds it (a pickup under
    // the player, say); the contact itself is resolved after.
    virtual void touching(const GameObject&, const GameObject&) const {}
    // Appends the places where a wall matters to the pairs of a watched object.
    virtual void wallAreas(const GameObject&, std::vector<sf::FloatRect>&) const {}

private:
    GameObject::Tag sittingOut;
    GameObject::Tag walls;
};
