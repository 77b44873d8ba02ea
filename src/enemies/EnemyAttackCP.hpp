#pragma once

#include "objects/Component.hpp"
#include "player/AnimatedGraphicsCP.hpp"

#include <memory>

// An enemy's sword: strikes the player it chases when the player stands close on the side the
// enemy walks towards, at most once every two seconds.
class EnemyAttackCP : public Component {
public:
    EnemyAttackCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<GameObject> target, int range);

    void init() override;
    void update(float dt) override;

    std::weak_ptr<GameObject> target;
    // Compared with the squared distance divided by 10.
    int range;
    float cooldownTimer = 0.f;
    bool attacking = false;
    bool animationRestorePending = false;
    float attackTimer = 0.f;
    int savedAnimationType = 0;
    EnemyAnimationCP::QuickMove swing;
};
