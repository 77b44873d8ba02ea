#include "player/StatsCP.hpp"

#include "objects/GameObject.hpp"
#include "player/RunStats.hpp"

#include <algorithm>
#include <cmath>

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

HitOutcome StatsCP::takeDamage(const Hit& hit)
{
    // A decided fight is over for this character.
    if (spared)
        return HitOutcome::Refused;
    auto object = owner.lock();
    const auto anyReaction = [&object](auto&& ask) {
        bool answer = false;
        if (object)
            object->forEachComponent<DamageReaction>([&](DamageReaction& part) { answer = answer || ask(part); });
        return answer;
    };
    if (invulnerable || anyReaction([&hit](DamageReaction& part) { return part.dodges(hit); })) {
        noteDodgedBlow();
        return HitOutcome::Dodged;
    }
    // A death under way is not undone.
    if (anyReaction([](DamageReaction& part) { return part.deathUnderWay(); }))
        return HitOutcome::TooLate;
    // A character with no health has none to lose: a skeleton waiting for its first release, or
    // one used up and waiting to come back.
    if (health <= 0 || isDead)
        return HitOutcome::Refused;

    const int amount = scaledAmount(hit.amount);
    // Health counts whole points and stops at none: nothing shows or reports less.
    health = std::max(0, health - amount);
    const bool deadly = health < 1;
    countIntoRun(amount, deadly);
    if (deadly) {
        spareTheOthers();
        if (object)
            object->forEachComponent<DamageReaction>([&hit](DamageReaction& part) { part.killed(hit); });
        return HitOutcome::Killed;
    }
    if (object && !anyReaction([&hit](DamageReaction& part) { return part.steady(hit); }))
        object->forEachComponent<DamageReaction>([&hit](DamageReaction& part) { part.pain(hit); });
    return HitOutcome::Hurt;
}

int StatsCP::scaledAmount(int amount) const
{
    if (!damageTakenFactor)
        return amount;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(amount) * *damageTakenFactor)));
}

void StatsCP::countIntoRun(int amount, bool deadly) const
{
    RunStats* run = RunStats::active();
    if (!run)
        return;
    if (kind == "Player")
        run->damageTaken += amount;
    else
        run->damageDealt += amount;
    if (deadly && kind == "Enemy")
        ++run->skeletonsKilled;
}

// The first death decides the fight: whoever it spares can no longer be struck.
void StatsCP::spareTheOthers()
{
    for (const auto& other : sparedByDeath)
        if (auto stats = other.lock())
            stats->spared = true;
}
