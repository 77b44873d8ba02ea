#pragma once

#include "objects/Component.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

#include <memory>

class TransformationCP;

// An enemy's sword: strikes the player it chases when the player stands close on the side the
// enemy walks towards, at most once every two seconds.
class EnemyAttackCP : public Component {
public:
    EnemyAttackCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<GameObject> target, int range);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;

    std::weak_ptr<GameObject> target;
    // Compared with the squared distance divided by 10.
    int range;
    float cooldownTimer = 0.f;
    bool attacking = false;
    bool animationRestorePending = false;
    float attackTimer = 0.f;
    int savedAnimationType = 0;
    EnemyAnimationCP::QuickMove swing;
    // The enemy stands still because its target is within its reach, instead of walking into
    // the target's body.
    bool holdingAtReach = false;

private:
    // Stops the enemy while its target stands within its reach, and lets it walk again after.
    void keepToReach(const GameObject& player, TransformationCP& transformation);
    // The player stands in reach on the side the enemy faces, and the cooldown is over.
    bool mayStrike(const GameObject& player, const std::shared_ptr<TransformationCP>& transformation,
                   const std::shared_ptr<EnemyAnimationCP>& animation) const;
    // Swings the sword: the attack row, played fast, with the enemy standing still.
    void beginStrike(const std::shared_ptr<TransformationCP>& transformation,
                     const std::shared_ptr<EnemyAnimationCP>& animation);
    // The blow, taken by the player as its own rules say (a dash lets it through).
    void strike(const GameObject& enemy, const GameObject& player);
    // Holds the enemy during the swing, then gives the walk back and ends the strike.
    void finishStrike(const std::shared_ptr<TransformationCP>& transformation,
                      const std::shared_ptr<EnemyAnimationCP>& animation);
};
