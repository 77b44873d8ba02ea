#pragma once

#include "boss/BossAbility.hpp"

#include <memory>

class GameObject;
template <typename T> class AnimatedGraphicsCP;
enum class Boss_Animationtype : int;

// The boss's telegraphed blow: it starts the melee row and lands when that row has played
// through, wherever the player stands; only a dash's invulnerability at that moment avoids it.
class MeleeBA : public BossAbility {
public:
    MeleeBA(std::weak_ptr<GameObject> target, std::weak_ptr<GameObject> owner);

    void update(float dt) override;
    void activate() override;
    void landBlow();

    std::weak_ptr<GameObject> target;
    std::weak_ptr<GameObject> owner;
    // From the start of a blow until it lands; the sword does not make the boss flinch meanwhile.
    bool active = false;
    int lastFrame = 0;
    int damage;
    float savedSpeed = 0.f;
    // Whether the blow sped the animation up, so that it gives back only what it took.
    bool speedRaised = false;
    // Announced while the boss was flinching: the melee row starts once the flinch is over.
    bool waitingForFlinch = false;

private:
    void startRow(AnimatedGraphicsCP<Boss_Animationtype>& animation);
};
