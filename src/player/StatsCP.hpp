#pragma once

#include "objects/Component.hpp"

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
};
