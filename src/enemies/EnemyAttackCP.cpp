#include "enemies/EnemyAttackCP.hpp"
#include "characters/GameFiles.hpp"

#include "objects/StateHash.hpp"

#include "core/AssetManager.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/Hit.hpp"
#include "characters/StatsCP.hpp"

#include <cmath>

namespace {

const char* const hitSound = GameFiles::swordHit.name;
constexpr float hitVolume = 20.f;
// The range is a squared distance scaled down by this, so 200 reaches about 44.7 pixels.
constexpr float rangeDivisor = 10.f;
// The enemy is held during the swing, gets its walking animation back after it, may strike
// again only after the cooldown.
constexpr float holdSeconds = 0.2f;
constexpr float recoverySeconds = 0.4f;
constexpr float cooldownSeconds = 2.f;
// The swing plays this many times faster than the walk, so it reads as one quick blow.
constexpr float swingSpeedFactor = 8.f;

// An enemy stops this far inside its reach, so a player who steps back a little is followed
// before it is out of reach.
constexpr float standOffShareOfReach = 0.8f;

// The sheet's last row has no name in the enumeration but faces left like its odd neighbours.
constexpr int unnamedLeftRow = 13;

bool held(const EnemyAnimationCP& animation) { return animation.locked || animation.dying || animation.oneShot; }

// The rows after which a swing goes to the left; all others swing to the right.
bool swingsLeft(int type)
{
    return type == static_cast<int>(Enemy_Animationtype::IdleLeft) ||
           type == static_cast<int>(Enemy_Animationtype::RunLeft) ||
           type == static_cast<int>(Enemy_Animationtype::HurtLeft) || type == unnamedLeftRow;
}

} // namespace

EnemyAttackCP::EnemyAttackCP(std::weak_ptr<GameObject> ownerObject, std::string name, std::weak_ptr<GameObject> player,
                             int reach)
    : Component(std::move(ownerObject), std::move(name)), target(std::move(player)), range(reach)
{
}

void EnemyAttackCP::init()
{
    cooldownTimer = 0.f;
    // A skeleton released again starts with no strike in flight; init has unlocked its row.
    attacking = false;
    animationRestorePending = false;
    swing = {};
    holdingAtReach = false;
    AssetManager::setVolume(hitSound, hitVolume);
}

void EnemyAttackCP::update(float dt)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    auto animation = object->getComponent<EnemyAnimationCP>();

    auto player = target.lock();
    if (player)
        keepToReach(*player, *transformation);
    else if (holdingAtReach) {
        transformation->speedLocked = false;
        holdingAtReach = false;
    }
    if (player && mayStrike(*player, transformation, animation)) {
        beginStrike(transformation, animation);
        strike(*object, *player);
    }
    if (attacking)
        finishStrike(transformation, animation);

    cooldownTimer += dt;
    attackTimer += dt;
}

bool EnemyAttackCP::mayStrike(const GameObject& player, const std::shared_ptr<TransformationCP>& transformation,
                              const std::shared_ptr<EnemyAnimationCP>& animation) const
{
    auto playerTransformation = player.getComponent<TransformationCP>();
    if (!playerTransformation || !player.hasComponent<StatsCP>())
        return false;
    const sf::Vector2f own = transformation->getPosition();
    const sf::Vector2f other = playerTransformation->getPosition();
    const float dx = own.x - other.x;
    const float dy = own.y - other.y;
    const bool inRange = (dx * dx + dy * dy) / rangeDivisor <= static_cast<float>(range);
    // An enemy strikes only towards the side it faces, walking or standing at its reach.
    const int row = animation->animationType;
    const bool facingRight = row == static_cast<int>(Enemy_Animationtype::RunRight) ||
                             row == static_cast<int>(Enemy_Animationtype::IdleRight);
    const bool facingLeft =
        row == static_cast<int>(Enemy_Animationtype::RunLeft) || row == static_cast<int>(Enemy_Animationtype::IdleLeft);
    const bool facing = (other.x > own.x && facingRight) || (other.x < own.x && facingLeft);
    return inRange && facing && TickClock::reached(cooldownTimer, cooldownSeconds);
}

// The steering lets go of the lock whenever it has somewhere to go; taking it again here, after
// the steering, keeps the enemy standing through the next movement step.
void EnemyAttackCP::keepToReach(const GameObject& player, TransformationCP& transformation)
{
    auto* playerPlace = player.findComponent<TransformationCP>();
    const auto* playerStats = player.findComponent<StatsCP>();
    bool close = false;
    if (playerPlace && playerStats && playerStats->health > 0) {
        const sf::Vector2f offset = transformation.getPosition() - playerPlace->getPosition();
        const float standOff = std::sqrt(static_cast<float>(range) * rangeDivisor) * standOffShareOfReach;
        close = offset.x * offset.x + offset.y * offset.y <= standOff * standOff;
    }
    if (close) {
        transformation.setSpeed(0.f);
        transformation.speedLocked = true;
        holdingAtReach = true;
    } else if (holdingAtReach) {
        transformation.speedLocked = false;
        holdingAtReach = false;
    }
}

void EnemyAttackCP::beginStrike(const std::shared_ptr<TransformationCP>& transformation,
                                const std::shared_ptr<EnemyAnimationCP>& animation)
{
    attacking = true;
    animationRestorePending = true;
    attackTimer = 0.f;
    cooldownTimer = 0.f;
    savedAnimationType = animation->animationType;
    if (!held(*animation))
        animation->animationType = static_cast<int>(swingsLeft(savedAnimationType) ? Enemy_Animationtype::AttackLeft
                                                                                   : Enemy_Animationtype::AttackRight);
    animation->frameTime = 0.f;
    swing = animation->beginQuickMove(swingSpeedFactor);
    transformation->setSpeed(0.f);
}

void EnemyAttackCP::strike(const GameObject& enemy, const GameObject& player)
{
    const auto playerStats = player.getComponent<StatsCP>();
    const auto enemyStats = enemy.getComponent<StatsCP>();
    if (!playerStats || !enemyStats)
        return;
    const HitOutcome outcome = playerStats->takeDamage(Hit{enemyStats->damage, &enemy});
    // The blade rings on anyone it reaches: not on a won fight, nor on a dash it went through.
    if (outcome == HitOutcome::Refused || outcome == HitOutcome::Dodged)
        return;
    if (const auto* place = enemy.findComponent<TransformationCP>())
        AssetManager::play(hitSound, place->position);
    else
        AssetManager::play(hitSound);
}

void EnemyAttackCP::finishStrike(const std::shared_ptr<TransformationCP>& transformation,
                                 const std::shared_ptr<EnemyAnimationCP>& animation)
{
    if (TickClock::reached(attackTimer, holdSeconds)) {
        if (animationRestorePending) {
            animation->endQuickMove(swing);
            animationRestorePending = false;
            if (!held(*animation))
                animation->animationType = savedAnimationType;
        }
        if (TickClock::reached(cooldownTimer, recoverySeconds))
            attacking = false;
    } else {
        transformation->setSpeed(0.f);
    }
}

void EnemyAttackCP::hashState(StateHash& hash) const { hash.add(cooldownTimer).add(attacking).add(attackTimer); }
