/*
 * Implements the player's timed dodge. startDash speeds up movement, takes away steering, swaps in
 * a dash row and makes the player invulnerable, and records what it changed. update undoes each
 * change once its timer comes due, and clears dashing only after the cooldown. Input disabling and
 * invulnerability are flipped rather than set, so each flip in startDash is matched by exactly one
 * flip in update. The three timers advance on every update, even while blocked.
 */
#include "player/DashCP.hpp"
#include "characters/GameFiles.hpp"

#include "objects/StateHash.hpp"

#include "core/AssetManager.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/InputCP.hpp"
#include "player/PlayerTrigger.hpp"
#include "characters/StatsCP.hpp"

namespace {

// Seconds. Invulnerability ends before the dash does. The cooldown is counted from the dash start,
// so a new dash can begin 0.5 s after the previous one began.
constexpr float invulnerableSeconds = 0.25f;
constexpr float dashSeconds = 0.3f;
constexpr float cooldownSeconds = 0.5f;
constexpr float dashSpeedFactor = 3.f;
constexpr float dashAnimationFactor = 3.5f;
constexpr float dodgeVolume = 10.f;
const char* const dodgeSound = GameFiles::dodge.name;

} // namespace

template <typename T>
DashCP<T>::DashCP(T key, int animationSpeed, std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name)), trigger(key),
      normalAnimationSpeed(static_cast<float>(animationSpeed))
{
}

template <typename T>
void DashCP<T>::init()
{
    // Resets every timer and flag, so after init no dash is running and no restore is pending.
    AssetManager::setVolume(dodgeSound, dodgeVolume);
    dashTimer = 0.f;
    cooldownTimer = 0.f;
    invulnerabilityTimer = 0.f;
    dashing = false;
    invulnerable = false;
    inputRestorePending = false;
    animationRestorePending = false;
    quickMove = {};
}

template <typename T>
bool DashCP<T>::triggered()
{
    // An expired owner reads as not triggered.
    auto object = owner.lock();
    return object && PlayerTrigger::isDown(trigger, *object);
}

template <typename T>
void DashCP<T>::update(float dt)
{
    auto object = owner.lock();
    auto animation = object ? object->getComponent<PlayerAnimationCP>() : nullptr;
    auto stats = object ? object->getComponent<StatsCP>() : nullptr;
    auto transformation = object ? object->getComponent<TransformationCP>() : nullptr;
    auto input = object ? object->getComponent<InputCP>() : nullptr;

    // While a swing holds the dash (or the player is incomplete) only the clocks run, so a phase
    // that came due meanwhile is carried out on the first free update.
    if (!blocked && animation && stats && transformation && input) {
        if (triggered())
            startDash(animation, stats, transformation, input);

        // This branch runs on every update from the end of the dash until the cooldown ends. The
        // pending flags keep the animation and input restores to a single run, while the saved
        // base speed is simply reapplied each time.
        if (TickClock::reached(dashTimer, dashSeconds) && dashing) {
            if (animationRestorePending) {
                animation->endQuickMove(quickMove);
                animationRestorePending = false;
                // The saved row comes back only if no lock, death or one-shot has taken the row
                // meanwhile; otherwise that owner keeps it.
                if (!animation->locked && !animation->dying && !animation->oneShot)
                    animation->animationType = savedAnimationType;
            }
            if (inputRestorePending) {
                input->toggleDisabled();
                inputRestorePending = false;
            }
            transformation->setBaseSpeed(savedBaseSpeed);
            if (TickClock::reached(cooldownTimer, cooldownSeconds))
                dashing = false;
        }

        // Checking invulnerable makes the stats flip happen once per dash.
        if (TickClock::reached(invulnerabilityTimer, invulnerableSeconds) && invulnerable) {
            invulnerable = false;
            stats->invulnerable = !stats->invulnerable;
        }
    }

    dashTimer += dt;
    cooldownTimer += dt;
    invulnerabilityTimer += dt;
}

template <typename T>
void DashCP<T>::startDash(const std::shared_ptr<AnimatedGraphicsCP<Player_Animationtype>>& animation,
                          const std::shared_ptr<StatsCP>& stats,
                          const std::shared_ptr<TransformationCP>& transformation,
                          const std::shared_ptr<InputCP>& input)
{
    // A trigger during the dash or its cooldown is ignored, because dashing stays true until the
    // cooldown ends.
    if (dashing)
        return;
    AssetManager::play(dodgeSound);

    dashing = true;
    invulnerable = true;
    dashTimer = 0.f;
    cooldownTimer = 0.f;
    invulnerabilityTimer = 0.f;
    inputRestorePending = true;

    // The row is saved even when it is not free; update checks again before putting it back.
    savedAnimationType = animation->animationType;
    if (!animation->locked && !animation->dying && !animation->oneShot) {
        const auto row = PlayerTrigger::facesLeft(animation->animationType) ? Player_Animationtype::DashLeft
                                                                            : Player_Animationtype::DashRight;
        animation->animationType = static_cast<int>(row);
    }
    animationRestorePending = true;
    animation->frameTime = 0.f;
    // A death owns the animation: its speed and lock are left alone.
    quickMove = animation->beginQuickMove(dashAnimationFactor);

    // Flips, not sets: a charm that took control meanwhile combines with the dash by parity.
    input->toggleDisabled();
    stats->invulnerable = !stats->invulnerable;

    // For example, a base speed of 100 becomes 300 for the dash, and update restores 100. InputCP
    // replays the last movement at this raised base speed.
    savedBaseSpeed = transformation->getBaseSpeed();
    transformation->setBaseSpeed(savedBaseSpeed * dashSpeedFactor);
}

template <typename T>
void DashCP<T>::hashState(StateHash& hash) const
{
    // blocked is hashed too, since it decides whether the restores run on this update.
    hash.add(dashTimer).add(cooldownTimer).add(invulnerabilityTimer).add(dashing).add(invulnerable);
    hash.add(blocked);
}

// These are the only two trigger types compiled here; the header declares both as extern.
template class DashCP<sf::Keyboard::Key>;
template class DashCP<ActionTrigger>;
