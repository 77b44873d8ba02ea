#pragma once

#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "player/ActionTrigger.hpp"
#include "player/PlayerTrigger.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <memory>
#include <vector>

#include "characters/AnimatedGraphicsCP.hpp"

class InputCP;
class StatsCP;
class TransformationCP;

// The player's sword: a swing hits the boss and every enemy of its world within range on the
// faced side, freezes the player for 0.2 s and can repeat after 0.4 s. One body for either device;
// the device's part (how its trigger is read, which dash a swing holds) is PlayerAttackCP's.
class PlayerSword : public Component {
public:
    PlayerSword(std::weak_ptr<GameObject> owner, std::string id, int attackRange);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    void startAttack(const std::shared_ptr<TransformationCP>& transformation,
                     const std::shared_ptr<AnimatedGraphicsCP<Player_Animationtype>>& animation,
                     const std::shared_ptr<StatsCP>& stats, const std::shared_ptr<InputCP>& input);

    int attackRange;
    bool attacking = false;
    bool inputRestorePending = false;
    bool animationRestorePending = false;
    float swingTimer = 0.f;
    float cooldownTimer = 0.f;
    // What the swing changed of the row's lock and speed.
    AnimatedGraphicsCP<Player_Animationtype>::QuickMove swing;

protected:
    // Whether the device's trigger fires now for this player.
    virtual bool triggered(const GameObject& player) const = 0;
    // Holds or frees the dash of the same device: keyboard sword, keyboard dash.
    virtual void holdDash(const GameObject& player, bool held) const = 0;

private:
    // The frozen part of a swing, then giving the controls, the row and the dash back.
    void followSwing(GameObject& player, TransformationCP& transformation,
                     AnimatedGraphicsCP<Player_Animationtype>& animation, InputCP& input);
    bool hits(const sf::Vector2f& player, const sf::Vector2f& target, int animationType) const;
    // The attack row on the faced side, played fast, unless something else holds the row.
    void takeSwingRow(AnimatedGraphicsCP<Player_Animationtype>& animation);
    // The swing's blow on each object of `kinds` in the owner's world that it reaches.
    void strike(GameObject::Tag kinds, const sf::Vector2f& player, int facing, int damage);

    // Who the world says stands within reach; kept from swing to swing for its storage.
    std::vector<GameObject*> struck;
};

// The sword of one device; T is its trigger, a key or a pad button.
template <typename T>
class PlayerAttackCP : public PlayerSword {
public:
    PlayerAttackCP(std::weak_ptr<GameObject> owner, std::string id, int attackRange, T trigger);

    T trigger;

protected:
    bool triggered(const GameObject& player) const override { return PlayerTrigger::isDown(trigger, player); }
    void holdDash(const GameObject& player, bool held) const override;
};

extern template class PlayerAttackCP<sf::Keyboard::Key>;
extern template class PlayerAttackCP<ActionTrigger>;
