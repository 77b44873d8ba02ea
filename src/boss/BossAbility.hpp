#pragma once

#include <string>

// One of the boss's attacks. The scheduler (BossAttackCP) owns them; the collision pass, the
// player's sword and the boss's renderer tell them apart by their dynamic type.
class BossAbility {
public:
    explicit BossAbility(std::string id);
    virtual ~BossAbility() = default;

    virtual void init() {}
    virtual void update(float) {}
    // Melee: start the blow. Charm: the heart has touched the player.
    virtual void activate() {}

    const std::string& getId() const { return id; }

private:
    std::string id;
};
