#include "level/HealthCP.hpp"

#include "characters/StatsCP.hpp"
#include "core/AssetManager.hpp"
#include "objects/GameObject.hpp"

#include <algorithm>

namespace {

const char* const drinkSound = "Dodge";

} // namespace

HealthCP::HealthCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name,
                   const sf::Vector2f& middle, int amount)
    : TouchableCP(texture, std::move(ownerObject), std::move(name), middle, 1), heal(amount)
{
}

void HealthCP::init()
{
    TouchableCP::init();
    taken = false;
    sprite->setColor(sf::Color::White);
}

void HealthCP::update(float)
{
    if (taken)
        return;
    GameObject* player = touchingPlayer();
    auto* stats = player ? player->findComponent<StatsCP>() : nullptr;
    // A dead hero drinks nothing; a whole one leaves the flask for later.
    if (!stats || stats->isDead || stats->health <= 0 || stats->health >= stats->maxHealth)
        return;
    stats->health = std::min(stats->maxHealth, stats->health + heal);
    taken = true;
    // Gone from sight; the object stays, doing nothing, until the level ends.
    sprite->setColor(sf::Color::Transparent);
    AssetManager::play(drinkSound);
}
