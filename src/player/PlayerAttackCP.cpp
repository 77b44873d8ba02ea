#include "player/PlayerAttackCP.hpp"

#include "core/AssetManager.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "characters/Hit.hpp"
#include "player/InputCP.hpp"
#include "player/PlayerTrigger.hpp"
#include "characters/StatsCP.hpp"

namespace {

constexpr float frozenSeconds = 0.2f;
constexpr float cooldownSeconds = 0.4f;
constexpr float swingAnimationFactor = 8.f;
// attackRange bounds the squared distance divided by this: a range of 1000 reaches 100 px.
constexpr float rangeDivisor = 10.f;
constexpr float swingVolume = 6.f;
constexpr float bonesVolume = 10.f;
const char* const swingSound = "Player_Hit";
const char* const bonesSound = "Bones";

} // namespace

PlayerSword::PlayerSword(std::weak_ptr<GameObject> ownerObject, std::string name, int range,
                         std::vector<std::weak_ptr<GameObject>> initialTargets)
    : Component(std::move(ownerObject), std::move(name)), targets(std::move(initialTargets)), attackRange(range)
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
    hitBoss(player, facing, stats->damage);
    hitEnemies(player, facing, stats->damage);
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

void PlayerSword::hitBoss(const sf::Vector2f& player, int facing, int damage)
{
    auto bossObject = boss.lock();
    if (!bossObject)
        return;
    auto bossPlace = bossObject->getComponent<TransformationCP>();
    auto bossStats = bossObject->getComponent<StatsCP>();
    if (!bossPlace || !bossStats || !hits(player, bossPlace->getPosition(), facing))
        return;
    // Whether she flinches is hers to say (steady while she casts).
    bossStats->takeDamage(Hit{damage, owner.lock().get()});
}

void PlayerSword::hitEnemies(const sf::Vector2f& player, int facing, int damage)
{
    auto attacker = owner.lock();
    // Enemies that are gone leave the list on the way.
    std::vector<std::weak_ptr<GameObject>> alive;
    alive.reserve(targets.size());
    for (const auto& entry : targets) {
        auto enemy = entry.lock();
        if (!enemy)
            continue;
        alive.push_back(entry);
        auto enemyPlace = enemy->getComponent<TransformationCP>();
        auto enemyStats = enemy->getComponent<StatsCP>();
        if (!enemyPlace || !enemyStats || !hits(player, enemyPlace->getPosition(), facing))
            continue;
        // A blow that kills rattles the skeleton apart.
        if (enemyStats->takeDamage(Hit{damage, attacker.get()}) == HitOutcome::Killed)
            AssetManager::play(bonesSound);
    }
    targets = std::move(alive);
}

template <typename T>
PlayerAttackCP<T>::PlayerAttackCP(std::weak_ptr<GameObject> ownerObject, std::string name, int range,
                                  std::vector<std::weak_ptr<GameObject>> initialTargets, T key)
    : PlayerSword(std::move(ownerObject), std::move(name), range, std::move(initialTargets)), trigger(key)
{
}

template <typename T>
void PlayerAttackCP<T>::holdDash(const GameObject& player, bool held) const
{
    if (auto dash = player.getComponent<DashCP<T>>())
        dash->blocked = held;
}

template class PlayerAttackCP<sf::Keyboard::Key>;
template class PlayerAttackCP<ActionTrigger>;
