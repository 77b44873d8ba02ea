#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <vector>

class GameObject;

// What the contact pass asks the game: which objects take part, which are walls, and which pairs
// a rule of the game watches beyond the contact itself (the boss's heart against the player and
// the walls, say). The defaults go by the object kinds of GameObject: enemies sit the pass out,
// boundaries are the walls, and no pair is watched.
class ContactRules {
public:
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
    // Appends the places where a wall matters to the pairs of a watched object.
    virtual void wallAreas(const GameObject&, std::vector<sf::FloatRect>&) const {}
};
