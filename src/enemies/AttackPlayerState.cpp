/*
 * Steers the enemy each frame by setting where its path finder goes. If the enemy's attack has a
 * striking place beside the player, the enemy heads there. Otherwise the goal is the player's
 * position, moved to the middle of the player's collision box. Nothing happens when the owner is
 * gone, there is no target, or a needed component is missing.
 */
#include "enemies/AttackPlayerState.hpp"

#include "enemies/EnemyAttackCP.hpp"
#include "enemies/WayFinderCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"

AttackPlayerState::AttackPlayerState(std::weak_ptr<GameObject> ownerObject, std::shared_ptr<GameObject> player)
    : AIState(std::move(ownerObject)), target(std::move(player))
{
}

void AttackPlayerState::update(float)
{
    auto object = owner.lock();
    if (!object || !target)
        return;
    auto pathFinder = object->getComponent<WayFinderCP>();
    auto playerTransformation = target->getComponent<TransformationCP>();
    if (!pathFinder || !playerTransformation)
        return;
    // A token holder goes round to its place beside the player.
    if (const auto* attack = object->findComponent<EnemyAttackCP>(); attack && attack->strikingPlace()) {
        pathFinder->headFor(*attack->strikingPlace());
        return;
    }
    // Headed for the player's body, not the corner of its picture.
    sf::Vector2f goal = playerTransformation->getPosition();
    // Without a collider the goal stays at the player's position. With one 32 wide and 48 tall,
    // the goal moves by (16, 24).
    if (const auto* collider = target->findComponent<RectCollisionCP>())
        goal += sf::Vector2f(collider->bounds.width * 0.5f, collider->bounds.height * 0.5f);
    // The goal is set again every frame, so a moving player is followed.
    pathFinder->target = goal;
}
