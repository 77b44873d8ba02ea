/*
 * Each frame the controller drops players that no longer exist and finds the one nearest to the
 * enemy. It gives that player to the enemy's attack component and runs the chase state on it. If
 * the current state is already a chase state, it only gets the new target. Otherwise a new
 * AttackPlayerState replaces it, is entered once, and is then updated. When no living player has a
 * transformation, nothing else changes.
 */
#include "enemies/ControllerCP.hpp"

#include "objects/StateHash.hpp"

#include "enemies/AttackPlayerState.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {

// Squared distances keep the same ordering without a square root. For example, (0,0) and (3,4)
// give 25.
float squaredDistance(const sf::Vector2f& a, const sf::Vector2f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

ControllerCP::ControllerCP(std::weak_ptr<GameObject> ownerObject, std::string name,
                           std::vector<std::weak_ptr<GameObject>> knownPlayers)
    : Component(std::move(ownerObject), std::move(name)), players(std::move(knownPlayers))
{
}

void ControllerCP::update(float dt)
{
    auto object = owner.lock();
    if (!object)
        return;
    // Expired entries leave the list for good, so the loop below only locks live players.
    players.erase(std::remove_if(players.begin(), players.end(),
                                 [](const std::weak_ptr<GameObject>& player) { return player.expired(); }),
                  players.end());

    const auto ownTransformation = object->getComponent<TransformationCP>();
    if (!ownTransformation)
        return;
    const sf::Vector2f position = ownTransformation->getPosition();
    std::shared_ptr<GameObject> nearest;
    // It starts at the largest float, so the first finite distance replaces it.
    float best = std::numeric_limits<float>::max();
    for (const auto& entry : players) {
        auto player = entry.lock();
        auto transformation = player ? player->getComponent<TransformationCP>() : nullptr;
        if (!transformation)
            continue;
        // Strictly nearer only, so of two players at the same distance the first one stays.
        const float distance = squaredDistance(position, transformation->getPosition());
        if (distance < best) {
            best = distance;
            nearest = player;
        }
    }
    // With nobody to chase the path finder keeps heading where it was last sent.
    if (!nearest)
        return;

    if (auto attack = object->getComponent<EnemyAttackCP>())
        attack->target = nearest;
    // The cast gives null both when no state is set and when a different state runs, and both
    // cases take the else branch.
    if (auto chase = std::dynamic_pointer_cast<AttackPlayerState>(state)) {
        chase->target = nearest;
    } else {
        state = std::make_shared<AttackPlayerState>(owner, nearest);
        state->enter();
    }
    state->update(dt);
}

void ControllerCP::hashState(StateHash& hash) const
{
    if (state) {
        const AIState& current = *state;
        // typeid on a reference names the state's dynamic type, so the hash records which state
        // class runs. An empty state adds nothing.
        hash.add(typeid(current).name());
    }
}
