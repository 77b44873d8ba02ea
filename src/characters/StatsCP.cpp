#include "characters/StatsCP.hpp"

StatsCP::StatsCP(std::weak_ptr<GameObject> ownerObject, std::string name, int startHealth, int startDamage,
                 std::string label)
    : Component(std::move(ownerObject), std::move(name)), maxHealth(startHealth), baseDamage(startDamage),
      kind(std::move(label))
{
}

// Also what refills a released enemy: its spawner calls init again.
void StatsCP::init()
{
    health = maxHealth;
    damage = baseDamage;
    isDead = false;
    spared = false;
}
