#include "characters/StatsCP.hpp"

#include "objects/StateHash.hpp"

#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "characters/RunStats.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Whether any part of the character answers yes.
template <typename Ask>
bool anyPart(const GameObject* object, Ask&& ask)
{
    bool answer = false;
    if (object)
        object->forEachComponent<DamageReaction>([&](const DamageReaction& part) { answer = answer || ask(part); });
    return answer;
}

} // namespace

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
    auto object = owner.lock();
    if (const auto refused = refusal(hit, object.get()))
        return *refused;
    const int amount = scaledAmount(hit.amount);
    // Health counts whole points and stops at none: nothing shows or reports less, and the run
    // counts only what was there to lose.
    const int lost = std::min(amount, health);
    health -= lost;
    const bool deadly = health < 1;
    countIntoRun(lost, deadly);
    if (kind == "Player")
        noteWarning(hit);
    if (deadly)
        spareTheOthers();
    if (object) {
        if (World* world = object->world())
            world->post({WorldEvent::Type::CharacterHurt, object.get(), hit.attacker, lost});
        showBlow(hit, *object, deadly);
    }
    return deadly ? HitOutcome::Killed : HitOutcome::Hurt;
}

std::optional<HitOutcome> StatsCP::refusal(const Hit& hit, const GameObject* object) const
{
    // A decided fight is over for this character.
    if (spared)
        return HitOutcome::Refused;
    if (anyPart(object, [&hit](const DamageReaction& part) { return part.guards(hit); }))
        return HitOutcome::Refused;
    if (invulnerable || anyPart(object, [&hit](const DamageReaction& part) { return part.dodges(hit); })) {
        noteDodgedBlow();
        return HitOutcome::Dodged;
    }
    // A death under way is not undone.
    if (anyPart(object, [](const DamageReaction& part) { return part.deathUnderWay(); }))
        return HitOutcome::TooLate;
    // A character with no health has none to lose: a skeleton waiting for its first release, or
    // one used up and waiting to come back.
    if (health <= 0 || isDead)
        return HitOutcome::Refused;
    return std::nullopt;
}

void StatsCP::showBlow(const Hit& hit, const GameObject& object, bool deadly) const
{
    if (deadly)
        object.forEachComponent<DamageReaction>([&hit](DamageReaction& part) { part.killed(hit); });
    else if (!anyPart(&object, [&hit](const DamageReaction& part) { return part.steady(hit); }))
        object.forEachComponent<DamageReaction>([&hit](DamageReaction& part) { part.pain(hit); });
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

void StatsCP::noteWarning(const Hit& hit)
{
    RunStats* run = RunStats::active();
    if (!run)
        return;
    if (run->blowsTaken == 0 || hit.warnedSeconds < run->shortestWarningSeconds)
        run->shortestWarningSeconds = hit.warnedSeconds;
    ++run->blowsTaken;
}

// The first death decides the fight: whoever it spares can no longer be struck.
void StatsCP::spareTheOthers()
{
    for (const auto& other : sparedByDeath)
        if (auto stats = other.lock())
            stats->spared = true;
}

void StatsCP::hashState(StateHash& hash) const
{
    hash.add(health).add(maxHealth).add(damage).add(invulnerable).add(isDead);
}
