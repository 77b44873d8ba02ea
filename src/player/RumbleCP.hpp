#pragma once

#include "characters/Hit.hpp"
#include "objects/Component.hpp"

// Shakes the pad that plays when the player is hit, hardest for the boss's blow, unless the
// player switched rumble off. Nothing else of the game hears of it.
class RumbleCP : public Component, public DamageReaction {
public:
    RumbleCP(std::weak_ptr<GameObject> owner, std::string id);

    void init() override {}
    void update(float) override {}
    void pain(const Hit& hit) override { shake(hit); }
    void killed(const Hit& hit) override { shake(hit); }

private:
    static void shake(const Hit& hit);
};
