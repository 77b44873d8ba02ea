/*
 * Chooses an enemy's run or idle animation from the direction and speed in its TransformationCP.
 * The choice goes into EnemyAnimationCP unless that animation is locked, dying or one-shot. It is
 * also remembered in lastType, so that a mostly vertical walk can show the last sideways type
 * again.
 */
#include "enemies/AISpriteUpdateCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

#include <cmath>

namespace {

// Below this horizontal part a mostly vertical walk keeps the sprite it had, so the enemy does
// not flip sides on every small wobble.
constexpr float sideChangeThreshold = 0.25f;

bool held(const EnemyAnimationCP& animation) { return animation.locked || animation.dying || animation.oneShot; }

} // namespace

AISpriteUpdateCP::AISpriteUpdateCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name))
{
}

void AISpriteUpdateCP::update(float)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    auto animation = object->getComponent<EnemyAnimationCP>();
    if (!transformation || !animation)
        return;
    const sf::Vector2f direction = transformation->getDirection();
    const float speed = transformation->getSpeed();

    // Only directions with both parts strictly between -1 and 1 and a non-zero y count: (0.6, 0.8)
    // is right, while (1, 0) or (0, -1) return early.
    const bool verticalPart = direction.y > -1.f && direction.y < 1.f && direction.y != 0.f;
    const bool right = direction.x > 0.f && direction.x < 1.f && verticalPart;
    const bool left = direction.x > -1.f && direction.x < 0.f && verticalPart;
    // Exact axis directions and the standing direction (1, 1) leave the animation alone.
    if (!right && !left)
        return;

    // Example: (0.2, -0.98) is mostly vertical because 0.2 < 0.25, so the last type is shown again
    // instead of flipping sides.
    const bool mostlyVertical =
        std::fabs(direction.y) > std::fabs(direction.x) && std::fabs(direction.x) < sideChangeThreshold;
    if (mostlyVertical) {
        if (!held(*animation))
            animation->animationType = lastType;
        return;
    }

    Enemy_Animationtype type;
    // A speed of exactly zero picks the idle variant; any other speed picks running.
    if (right)
        type = speed == 0.f ? Enemy_Animationtype::IdleRight : Enemy_Animationtype::RunRight;
    else
        type = speed == 0.f ? Enemy_Animationtype::IdleLeft : Enemy_Animationtype::RunLeft;
    if (!held(*animation))
        animation->animationType = static_cast<int>(type);
    // Updated even while the animation is held, so the next frame that is free shows the latest
    // choice.
    lastType = static_cast<int>(type);
}
