/*
 * Applies a movement decision to the owner's transformation and animation row. move sets direction
 * and speed and picks a run row; idle only picks an idle row. A row changes only when the
 * animation is free of lock, death and one-shot, and when the facing has a left or right side. So
 * None keeps whatever row is showing.
 */
#include "player/DecisionHandlerCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

namespace {

enum class Side { Left, Right, Neither };

// Diagonals take the side of their horizontal part, e.g. UpLeft gives Left; None gives Neither.
Side sideOf(MoveDirection facing)
{
    switch (facing) {
    case MoveDirection::Left:
    case MoveDirection::DownLeft:
    case MoveDirection::UpLeft:
        return Side::Left;
    case MoveDirection::Right:
    case MoveDirection::UpRight:
    case MoveDirection::DownRight:
        return Side::Right;
    default:
        return Side::Neither;
    }
}

// Dash, swing and death own the row while they run.
bool rowIsFree(const PlayerAnimationCP& animation)
{
    return !animation.locked && !animation.dying && !animation.oneShot;
}

int rowFor(Side side, Player_Animationtype left, Player_Animationtype right)
{
    // Anything but Left picks the right row; callers pass only Left or Right.
    return static_cast<int>(side == Side::Left ? left : right);
}

} // namespace

DecisionHandlerCP::DecisionHandlerCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name))
{
}

void DecisionHandlerCP::move(MoveDirection facing, const sf::Vector2f& vector, float speed)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto animation = object->getComponent<PlayerAnimationCP>();
    auto transformation = object->getComponent<TransformationCP>();
    // Without a transformation nothing moves and the row is left unchanged.
    if (!transformation)
        return;

    transformation->setSpeed(0.f);
    const Side side = sideOf(facing);
    // A missing animation still lets the movement through.
    if (animation && rowIsFree(*animation) && side != Side::Neither)
        animation->animationType = rowFor(side, Player_Animationtype::RunLeft, Player_Animationtype::RunRight);
    transformation->setDirection(vector);
    transformation->setSpeed(speed);
}

void DecisionHandlerCP::idle(MoveDirection facing)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto animation = object->getComponent<PlayerAnimationCP>();
    const Side side = sideOf(facing);
    if (animation && rowIsFree(*animation) && side != Side::Neither)
        animation->animationType = rowFor(side, Player_Animationtype::IdleLeft, Player_Animationtype::IdleRight);
}
