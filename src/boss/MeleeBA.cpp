#include "boss/MeleeBA.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/MeleeIndicator.hpp"
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "characters/Hit.hpp"
#include "characters/StatsCP.hpp"

namespace {

constexpr int blowDamage = 30;
// The warning's ring is drawn at this radius round the boss's middle (see MeleeIndicator), and
// the blow reaches exactly as far: the player sees where it is safe.
constexpr float blastRadiusPixels = 150.f;
// Nine melee columns at this rate: the row plays for about 1.1 s.
constexpr float meleeFramesPerSecond = 8.f;
// The column where the staff strikes the ground: the boss's picture, the warning's flash and the
// damage all come at once, 0.625 s after the blow was announced.
constexpr int impactColumn = 5;

constexpr int idleRow = static_cast<int>(Boss_Animationtype::Idle);
constexpr int meleeRow = static_cast<int>(Boss_Animationtype::Melee);

bool mayChangeRow(const BossAnimationCP& animation)
{
    return !animation.locked && !animation.dying && !animation.oneShot;
}

} // namespace

MeleeBA::MeleeBA(std::weak_ptr<GameObject> player, std::weak_ptr<GameObject> boss)
    : BossAbility("MeleeBA"), target(std::move(player)), owner(std::move(boss)), damage(blowDamage),
      blastRadius(blastRadiusPixels)
{
}

void MeleeBA::activate()
{
    active = true;
    landed = false;
    lastFrame = 0;
    waitingForFlinch = false;
    auto boss = owner.lock();
    if (!boss)
        return;
    auto animation = boss->getComponent<BossAnimationCP>();
    if (!animation)
        return;
    // A flinch owns the row for a few frames; the blow starts when it is over, so the warning
    // and the blow still run in step instead of landing on whatever row wraps first.
    if (animation->oneShot && !animation->dying) {
        waitingForFlinch = true;
        return;
    }
    startRow(*animation);
}

void MeleeBA::startRow(BossAnimationCP& animation)
{
    // A death sequence owns the row and the clock until the boss is gone.
    if (mayChangeRow(animation)) {
        animation.animationType = meleeRow;
        animation.frameTime = 0.f;
        animation.frameIndex = 0;
    }
    if (animation.interruptible) {
        savedSpeed = animation.animationSpeed;
        animation.animationSpeed = meleeFramesPerSecond;
        speedRaised = true;
    }
}

void MeleeBA::update(float)
{
    if (!active)
        return;
    auto boss = owner.lock();
    if (!boss)
        return;
    auto animation = boss->getComponent<BossAnimationCP>();
    if (!animation)
        return;
    if (waitingForFlinch) {
        if (animation->oneShot && !animation->dying)
            return;
        waitingForFlinch = false;
        startRow(*animation);
    }
    const int frame = animation->frameIndex;

    // With several players the boss has one scheduler each; the warning to move is ours.
    for (const auto& component : boss->getAllComponents()) {
        auto* scheduler = dynamic_cast<BossAttackCP*>(component.get());
        if (scheduler && scheduler->meleeAbility.get() == this && scheduler->meleeIndicator)
            scheduler->meleeIndicator->frame = frame;
    }

    if (!landed && animation->animationType == meleeRow && frame >= impactColumn)
        landBlow();
    // A column lower than the last one means the row has wrapped (or a death took the row over,
    // and with it the blow).
    if (frame < lastFrame) {
        if (mayChangeRow(*animation))
            animation->animationType = idleRow;
        if (speedRaised && animation->interruptible)
            animation->animationSpeed = savedSpeed;
        speedRaised = false;
        active = false;
        lastFrame = 0;
    } else {
        lastFrame = frame;
    }
}

void MeleeBA::landBlow()
{
    landed = true;
    ++blows;
    auto player = target.lock();
    if (!player)
        return;
    auto stats = player->getComponent<StatsCP>();
    if (!stats)
        return;
    if (!reaches(*player)) {
        ++blowsSteppedOutOf;
        return;
    }
    if (dashProtects(*player)) {
        ++blowsDashedThrough;
        noteDodgedBlow();
        return;
    }
    landHit(*stats, damage, player->getComponent<PlayerAnimationCP>().get(), HitReaction::Flash);
}

bool MeleeBA::reaches(const GameObject& player) const
{
    auto boss = owner.lock();
    if (!boss || !boss->hasComponent<TransformationCP>() || !player.hasComponent<TransformationCP>())
        return false;
    // Measured between the pictures, where the player sees the two of them and the ring.
    const sf::Vector2f offset = pictureMiddle(player) - pictureMiddle(*boss);
    return offset.x * offset.x + offset.y * offset.y <= blastRadius * blastRadius;
}
