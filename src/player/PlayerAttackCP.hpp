#pragma once

#include "objects/Component.hpp"
#include "player/GamepadButton.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <memory>
#include <vector>

#include "characters/AnimatedGraphicsCP.hpp"

class InputCP;
class StatsCP;
class TransformationCP;

// The player's sword: a swing hits every known enemy and the boss within range on the faced
// side, freezes the player for 0.2 s and can repeat after 0.4 s. T is the trigger.
template <typename T>
class PlayerAttackCP : public Component {
public:
    PlayerAttackCP(std::weak_ptr<GameObject> owner, std::string id, int attackRange,
                   std::vector<std::weak_ptr<GameObject>> targets, T trigger);

    void init() override;
    void update(float dt) override;
    void startAttack(const std::shared_ptr<TransformationCP>& transformation,
                     const std::shared_ptr<AnimatedGraphicsCP<Player_Animationtype>>& animation,
                     const std::shared_ptr<StatsCP>& stats, const std::shared_ptr<InputCP>& input);

    std::vector<std::weak_ptr<GameObject>> targets;
    T trigger;
    int attackRange;
    std::weak_ptr<GameObject> boss;
    bool attacking = false;
    bool inputRestorePending = false;
    bool animationRestorePending = false;
    float swingTimer = 0.f;
    float cooldownTimer = 0.f;
    // What the swing changed of the row's lock and speed.
    AnimatedGraphicsCP<Player_Animationtype>::QuickMove swing;

private:
    bool triggered();
    bool hits(const sf::Vector2f& player, const sf::Vector2f& target, int animationType) const;
    // The attack row on the faced side, played fast, unless something else holds the row.
    void takeSwingRow(AnimatedGraphicsCP<Player_Animationtype>& animation);
    // The swing's blow on the boss and on each known enemy it reaches.
    void hitBoss(const sf::Vector2f& player, int facing, int damage);
    void hitEnemies(const sf::Vector2f& player, int facing, int damage);
};

extern template class PlayerAttackCP<sf::Keyboard::Key>;
extern template class PlayerAttackCP<GamepadButton>;
