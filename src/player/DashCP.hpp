#pragma once

#include "objects/Component.hpp"
#include "player/ActionTrigger.hpp"
#include "characters/Hit.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <memory>

#include "characters/AnimatedGraphicsCP.hpp"

class InputCP;
class StatsCP;
class TransformationCP;

// The player's dodge: three times the walking speed for 0.3 s, invulnerable for 0.25 s, no
// steering, a dash animation; the next dash after 0.5 s. T is the trigger: a key, or a key and a
// pad button (ActionTrigger).
// Every blow that finds the player inside the invulnerable part slips through.
template <typename T>
class DashCP : public Component, public DamageReaction {
public:
    DashCP(T trigger, int animationSpeed, std::weak_ptr<GameObject> owner, std::string id);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    bool canDodge() const override { return true; }
    bool dodges(const Hit&) const override { return invulnerable; }
    void startDash(const std::shared_ptr<AnimatedGraphicsCP<Player_Animationtype>>& animation,
                   const std::shared_ptr<StatsCP>& stats, const std::shared_ptr<TransformationCP>& transformation,
                   const std::shared_ptr<InputCP>& input);

    T trigger;
    float dashTimer = 0.f;
    float cooldownTimer = 0.f;
    float invulnerabilityTimer = 0.f;
    bool dashing = false;
    bool invulnerable = false;
    bool inputRestorePending = false;
    bool animationRestorePending = false;
    float savedBaseSpeed = 0.f;
    // The row's own speed, as the level was built with it.
    float normalAnimationSpeed;
    int savedAnimationType = 0;
    // Set by the sword while a swing is in progress: only the timers advance.
    bool blocked = false;
    // What the dash changed of the row's lock and speed.
    AnimatedGraphicsCP<Player_Animationtype>::QuickMove quickMove;

private:
    bool triggered();
};

extern template class DashCP<sf::Keyboard::Key>;
extern template class DashCP<ActionTrigger>;
