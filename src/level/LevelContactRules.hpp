#pragma once

#include "physics/ContactRules.hpp"
#include "characters/Kinds.hpp"

// The whole level's rules for the contact pass: every enemy sits it out, the boundaries are its
// walls, and what the boss throws (her heart) charms the player it was thrown at unless a dodge
// lets it pass, and ends on a wall. What a player touches is posted to the level's world.
class LevelContactRules : public ContactRules {
public:
    // The game's contact defaults: the enemy kinds sit the pass out, boundaries are the walls.
    explicit LevelContactRules(GameObject::Tag enemies = Kinds::enemy()) : ContactRules(enemies, Kinds::boundary()) {}

    // The pairs that end in a boss.
    bool watches(const GameObject& object) const override;
    // Whether the boss's heart charms the player `first`, or ends on the wall `first`.
    void pairWatched(const GameObject& first, const GameObject& boss, const sf::FloatRect& firstBounds) override;
    // A player touching anything but a wall is news for the level: it is posted to the world.
    void touching(const GameObject& a, const GameObject& b) const override;
    // Each heart's hit box: a wall elsewhere cannot end it.
    void wallAreas(const GameObject& boss, std::vector<sf::FloatRect>& areas) const override;
};
