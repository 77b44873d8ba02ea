#include "enemies/SteeringCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

#include <cmath>

namespace {

// Not a unit vector on purpose: no sprite rule picks a type for it, so a standing enemy keeps
// the animation it had.
const sf::Vector2f standingDirection{1.f, 1.f};
// Directions are kept to two decimals, so a straight chase gives exact axis directions.
constexpr float directionScale = 100.f;

float roundToHundredths(float value) { return std::round(value * directionScale) / directionScale; }

} // namespace

SteeringCP::SteeringCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name))
{
}

void SteeringCP::update(float)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    if (!transformation)
        return;
    const sf::Vector2f position = transformation->getPosition();
    // A flinching or dying enemy stands still: its sequence holds the speed until it ends.
    if (const auto* animation = object->findComponent<EnemyAnimationCP>(); animation && animation->inSequence())
        return;

    sf::Vector2f direction;
    if (target == position) {
        // The path finder found no next cell. The lock keeps the forced walking speed from
        // coming back at the next transformation update.
        direction = standingDirection;
        transformation->setSpeed(0.f);
        transformation->speedLocked = true;
    } else {
        const sf::Vector2f offset = target - position;
        direction = offset / std::sqrt(offset.x * offset.x + offset.y * offset.y);
        transformation->speedLocked = false;
    }
    transformation->setDirection(sf::Vector2f(roundToHundredths(direction.x), roundToHundredths(direction.y)));
}
