#include "player/PlayerAttackCP.hpp"
#include "characters/GameFiles.hpp"

#include "objects/StateHash.hpp"

#include "characters/Kinds.hpp"
#include "core/AssetManager.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "characters/Hit.hpp"
#include "player/InputCP.hpp"
#include "player/PlayerTrigger.hpp"
#include "characters/StatsCP.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float frozenSeconds = 0.2f;
constexpr float cooldownSeconds = 0.4f;
constexpr float swingAnimationFactor = 8.f;
// How far a struck skeleton is thrown back.
constexpr float knockBackPixels = 10.f;
// attackRange bounds the squared distance divided by this: a range of 1000 reaches 100 px.
constexpr float rangeDivisor = 10.f;
constexpr float swingVolume = 6.f;
constexpr float bonesVolume = 10.f;
const char* const swingSound = GameFiles::playerHit.name;
const char* const bonesSound = GameFiles::bones.name;

} // namespace

PlayerSword::PlayerSword(std::weak_ptr<GameObject> ownerObject, std::string name, int range)
    : Component(std::move(ownerObject), std::move(name)), attackRange(range)
{
}

void PlayerSword::init()
{
    attacking = false;
    swing = {};
    AssetManager::setVolume(swingSound, swingVolume);
    AssetManager::setVolume(bonesSound, bonesVolume);
}

void PlayerSword::update(float dt)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    auto animation = object->getComponent<PlayerAnimationCP>();
    auto stats = object->getComponent<StatsCP>();
    auto input = object->getComponent<InputCP>();

    if (transformation && animation && stats && input) {
        // No swing while a dash or the charm holds the controls.
        if (!attacking && !input->isDisabled() && triggered(*object)) {
            holdDash(*object, true);
            startAttack(transformation, animation, stats, input);
        }
        followSwing(*object, *transformation, *animation, *input);
    }

    swingTimer += dt;
    cooldownTimer += dt;
}

void PlayerSword::followSwing(GameObject& player, TransformationCP& transformation,
                              AnimatedGraphicsCP<Player_Animationtype>& animation, InputCP& input)
{
    if (!TickClock::reached(swingTimer, frozenSeconds)) {
        // The replayed movement would move the player; the swing plants it.
        if (attacking)
            transformation.setSpeed(0.f);
        return;
    }
    if (!attacking)
        return;
    if (animationRestorePending) {
        animation.endQuickMove(swing);
        animationRestorePending = false;
        holdDash(player, false);
    }
    if (inputRestorePending) {
        input.toggleDisabled();
        inputRestorePending = false;
    }
    if (TickClock::reached(cooldownTimer, cooldownSeconds))
        attacking = false;
}

bool PlayerSword::hits(const sf::Vector2f& player, const sf::Vector2f& target, int animationType) const
{
    const float dx = player.x - target.x;
    const float dy = player.y - target.y;
    if ((dx * dx + dy * dy) / rangeDivisor > static_cast<float>(attackRange))
        return false;
    // Only the faced side is hit, and only once the swing owns the row.
    return (target.x > player.x && animationType == static_cast<int>(Player_Animationtype::AttackRight)) ||
           (target.x < player.x && animationType == static_cast<int>(Player_Animationtype::AttackLeft));
}

void PlayerSword::startAttack(const std::shared_ptr<TransformationCP>& transformation,
                              const std::shared_ptr<AnimatedGraphicsCP<Player_Animationtype>>& animation,
                              const std::shared_ptr<StatsCP>& stats, const std::shared_ptr<InputCP>& input)
{
    AssetManager::play(swingSound);
    attacking = true;
    inputRestorePending = true;
    swingTimer = 0.f;
    cooldownTimer = 0.f;
    animationRestorePending = true;
    takeSwingRow(*animation);

    input->toggleDisabled();
    transformation->setSpeed(0.f);
    const sf::Vector2f player = transformation->getPosition();
    const int facing = animation->animationType;
    // The boss first, then the enemies, each in the order the level updates them.
    strike(Kinds::boss(), player, facing, stats->damage);
    strike(Kinds::enemy(), player, facing, stats->damage);
}

void PlayerSword::takeSwingRow(AnimatedGraphicsCP<Player_Animationtype>& animation)
{
    if (animation.locked)
        return;
    if (!animation.dying && !animation.oneShot) {
        const auto row = PlayerTrigger::facesLeft(animation.animationType) ? Player_Animationtype::AttackLeft
                                                                           : Player_Animationtype::AttackRight;
        animation.animationType = static_cast<int>(row);
    }
    animation.frameTime = 0.f;
    swing = animation.beginQuickMove(swingAnimationFactor);
}

void PlayerSword::strike(GameObject::Tag kinds, const sf::Vector2f& player, int facing, int damage)
{
    const auto attacker = owner.lock();
    const World* level = attacker ? attacker->world() : nullptr;
    if (!level)
        return;
    // The world answers who stands near, with a pixel to spare; hits has the last word.
    const float reach = std::sqrt(static_cast<float>(std::max(attackRange, 0)) * rangeDivisor) + 1.f;
    struck.clear();
    level->within(kinds, player, reach, struck);
    for (GameObject* target : struck) {
        auto* place = target->findComponent<TransformationCP>();
        auto* stats = target->findComponent<StatsCP>();
        if (!place || !stats || !hits(player, place->getPosition(), facing))
            continue;
        // Whether the target flinches is its own to say (the boss is steady while she casts). A
        // blow that kills an enemy rattles its bones apart.
        const HitOutcome outcome = stats->takeDamage(Hit{damage, attacker.get()});
        if (outcome == HitOutcome::Killed && target->is(Kinds::enemy()))
            AssetManager::play(bonesSound, place->getPosition());
        // A skeleton that lives through the blow is thrown back a step, away from the sword.
        if (outcome == HitOutcome::Hurt && target->is(Kinds::enemy()))
            place->setPosition(
                place->getPosition() +
                sf::Vector2f(place->getPosition().x < player.x ? -knockBackPixels : knockBackPixels, 0.f));
    }
}

template <typename T>
PlayerAttackCP<T>::PlayerAttackCP(std::weak_ptr<GameObject> ownerObject, std::string name, int range, T key)
    : PlayerSword(std::move(ownerObject), std::move(name), range), trigger(key)
{
}

template <typename T>
void PlayerAttackCP<T>::holdDash(const GameObject& player, bool held) const
{
    if (auto dash = player.getComponent<DashCP<T>>())
        dash->blocked = held;
}

void PlayerSword::hashState(StateHash& hash) const { hash.add(attacking).add(swingTimer).add(cooldownTimer); }

template class PlayerAttackCP<sf::Keyboard::Key>;
template class PlayerAttackCP<ActionTrigger>;
