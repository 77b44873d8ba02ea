#include "player/Hit.hpp"

#include "player/AnimatedGraphicsCP.hpp"
#include "player/RunStats.hpp"
#include "player/StatsCP.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>

template <typename T>
bool landHit(StatsCP& stats, int damage, AnimatedGraphicsCP<T>* look, HitReaction reaction)
{
    stats.health -= damage;
    // Health counts whole points: below one there is none left.
    const bool deadly = stats.health < 1;
    if (RunStats* run = RunStats::active()) {
        if (stats.kind == "Player")
            run->damageTaken += damage;
        else
            run->damageDealt += damage;
        if (deadly && stats.kind == "Enemy")
            ++run->skeletonsKilled;
    }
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
