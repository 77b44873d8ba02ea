#include "boss/MeleeBA.hpp"

#include "boss/MeleeIndicator.hpp"
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/Hit.hpp"
#include "characters/StatsCP.hpp"
#include "core/Settings.hpp"

#include <algorithm>

namespace {

constexpr int blowDamage = 30;
// A decision casts the blow when the player stands closer than this to the boss's centre.
constexpr float chosenWithinPixels = 150.f;
// The warning's ring is drawn at this radius round the boss's middle (see MeleeIndicator), and
// the blow reaches exactly as far: the player sees where it is safe.
constexpr float blastRadiusPixels = 150.f;
// Nine melee columns at this rate: the row plays for about 1.1 s.
constexpr float meleeFramesPerSecond = 8.f;
// The column where the staff strikes the ground: the boss's picture, the warning's flash and the
// damage all come at once, 0.625 s after the blow was announced.
constexpr int impactColumn = 5;
// The impact's white ring and the one after it are the warning's brightest columns.
constexpr int flashColumns = 2;
const sf::Color reducedFlash{255, 255, 255, 70};

constexpr int idleRow = static_cast<int>(Boss_Animationtype::Idle);
constexpr int meleeRow = static_cast<int>(Boss_Animationtype::Melee);

bool mayChangeRow(const BossAnimationCP& animation)
{
    return !animation.locked && !animation.dying && !animation.oneShot;
}

} // namespace

MeleeBA::MeleeBA(std::weak_ptr<GameObject> player, std::weak_ptr<GameObject> boss)
    : BossAbility("MeleeBA"), target(std::move(player)), owner(std::move(boss)), damage(blowDamage),
      blastRadius(blastRadiusPixels), indicator(std::make_shared<MeleeIndicator>(owner))
{
}

void MeleeBA::init() { indicator->init(); }

bool MeleeBA::suits(float distanceSquared) const { return distanceSquared < chosenWithinPixels * chosenWithinPixels; }

void MeleeBA::clearWarning()
{
    indicator->visible = false;
    indicator->frame = 0;
}

void MeleeBA::stop()
{
    active = false;
    waitingForFlinch = false;
    speedRaised = false;
    lastFrame = 0;
    clearWarning();
}

void MeleeBA::cast(const sf::Vector2f&, const sf::Vector2f&)
{
    indicator->visible = true;
    activate();
}

void MeleeBA::appendWarning(std::vector<const sf::Drawable*>& overlays) const
{
    if (!indicator->visible)
        return;
    // The zone only while the blow is to come; the ring's flash marks the impact.
    if (active && !landed) {
        overlays.push_back(&indicator->zone);
        overlays.push_back(&indicator->filled);
    }
    overlays.push_back(&indicator->sprite);
    if (active && !landed)
        overlays.push_back(&indicator->edge);
}

bool MeleeBA::warningShown() const { return indicator->visible; }

int MeleeBA::warningColumn() const { return indicator->frame; }

float MeleeBA::secondsToImpact() const
{
    if (!active || landed)
        return -1.f;
    return std::max(0.f, impactSeconds() - warningSeconds);
}

float MeleeBA::impactSeconds() const { return static_cast<float>(impactColumn) / (meleeFramesPerSecond * pace); }

void MeleeBA::appendState(std::vector<float>& state) const
{
    state.push_back(active ? 1.f : 0.f);
    state.push_back(static_cast<float>(lastFrame));
}

void MeleeBA::activate()
{
    active = true;
    landed = false;
    lastFrame = 0;
    warningSeconds = 0.f;
    castThisTick = true;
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
        animation.animationSpeed = meleeFramesPerSecond * pace;
        speedRaised = true;
    }
}

void MeleeBA::update(float dt)
{
    if (active && !landed && !castThisTick)
        warningSeconds += dt;
    castThisTick = false;
    followRow();
    showWarningColumn();
}

void MeleeBA::showWarningColumn()
{
    indicator->fill(blastRadius, warningSeconds / impactSeconds());
    const sf::IntRect cell = indicator->sprite.getTextureRect();
    indicator->sprite.setTextureRect(sf::IntRect(indicator->frame * cell.width, 0, cell.width, cell.height));
    // The impact's bright columns, for a player who asked for fewer flashes: the ring keeps its
    // shape and place and loses most of its light.
    const bool bright = indicator->frame >= impactColumn && indicator->frame < impactColumn + flashColumns;
    indicator->sprite.setColor(bright && Settings::current().reduceFlashes ? reducedFlash : sf::Color::White);
}

void MeleeBA::followRow()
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
    // With several players the boss has one scheduler each, and each blow its own warning.
    indicator->frame = frame;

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
    // The boss fights only players that can dodge her: one that cannot is left alone.
    if (!canDodge(*player)) {
        ++blowsDashedThrough;
        noteDodgedBlow();
        return;
    }
    auto boss = owner.lock();
    if (stats->takeDamage(Hit{damage, boss.get(), warningSeconds}) == HitOutcome::Dodged)
        ++blowsDashedThrough;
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
