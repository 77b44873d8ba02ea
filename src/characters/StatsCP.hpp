#pragma once

#include "objects/Component.hpp"

#include <memory>
#include <vector>

// Health, damage and the two flags the rest of the game reads: invulnerable and dead.
class StatsCP : public Component {
public:
    StatsCP(std::weak_ptr<GameObject> owner, std::string id, int maxHealth, int baseDamage, std::string kind);

    void init() override;
    void update(float) override {}

    int maxHealth;
    int health = 0;
    int baseDamage;
    int damage = 0;
    std::string kind;
    bool invulnerable = false;
    // Set by the animation when a death animation has played to its last frame.
    bool isDead = false;
    // Set once the fight has been decided the other way (the foe began to die first): no blow
    // lands on this character any more.
    bool spared = false;
    // The characters spared when this one begins to die: the boss spares the players, a player
    // the boss, so that the first of the two deaths decides the level.
    std::vector<std::weak_ptr<StatsCP>> sparedByDeath;
};
