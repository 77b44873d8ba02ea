#include "enemies/AttackPlayerState.hpp"

#include "enemies/AStarCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

AttackPlayerState::AttackPlayerState(std::weak_ptr<GameObject> ownerObject, std::shared_ptr<GameObject> player)
    : AIState(std::move(ownerObject)), target(std::move(player))
{
}

void AttackPlayerState::update(float)
{
    auto object = owner.lock();
    if (!object || !target)
        return;
    auto pathFinder = object->getComponent<AStarCP>();
    auto playerTransformation = target->getComponent<TransformationCP>();
    if (pathFinder && playerTransformation)
        pathFinder->target = playerTransformation->getPosition();
}
