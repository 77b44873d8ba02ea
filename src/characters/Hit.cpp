#include "characters/Hit.hpp"

#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/RunStats.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>

namespace {

// The first death decides the fight: whoever it spares can no longer be struck.
void spareTheOthers(StatsCP& dying)
{
    for (const auto& other : dying.sparedByDeath)
        if (auto stats = other.lock())
            stats->spared = true;
}

} // namespace

template <typename T>
bool landHit(StatsCP& stats, int damage, AnimatedGraphicsCP<T>* look, HitReaction reaction)
{
    // A decided fight is over for this character, and a death already under way is not undone.
    if (stats.spared || (look && look->dying))
        return false;
    // Health counts whole points and stops at none: nothing shows or reports less.
    stats.health = std::max(0, stats.health - damage);
    const bool deadly = stats.health < 1;
    if (RunStats* run = RunStats::active()) {
        if (stats.kind == "Player")
            run->damageTaken += damage;
        else
            run->damageDealt += damage;
        if (deadly && stats.kind == "Enemy")
            ++run->skeletonsKilled;
    }
    if (deadly)
        spareTheOthers(stats);
    if (!look)
        return deadly;
    if (deadly) {
        look->dying = true;
    } else if (reaction == HitReaction::Flash) {
        // The animation fades the tint back to white from here.
        look->getSprite()->setColor(sf::Color::Red);
        look->flashTimer = 0.f;
    } else if (reaction == HitReaction::Flinch) {
        look->oneShot = true;
    }
    return deadly;
}

void noteDodgedBlow()
{
    if (RunStats* run = RunStats::active())
        ++run->blowsDodged;
}

template bool landHit(StatsCP&, int, AnimatedGraphicsCP<Player_Animationtype>*, HitReaction);
template bool landHit(StatsCP&, int, AnimatedGraphicsCP<Enemy_Animationtype>*, HitReaction);
template bool landHit(StatsCP&, int, AnimatedGraphicsCP<Boss_Animationtype>*, HitReaction);
