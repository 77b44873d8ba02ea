#include "boss/CharmContactRules.hpp"
#include "characters/Kinds.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/CharmBA.hpp"
#include "objects/GameObject.hpp"
#include "physics/Physics.hpp"
#include "player/DashCP.hpp"

namespace {

// The middle ninth of the heart's sprite: its transparent rim does not count.
sf::FloatRect heartHitBox(const CharmBA& charm)
{
    const sf::FloatRect g = charm.sprite.getGlobalBounds();
    return sf::FloatRect(g.left + g.width / 3.f, g.top + g.height / 3.f, g.width / 3.f, g.height / 3.f);
}

} // namespace

bool CharmContactRules::watches(const GameObject& object) const { return object.is(Kinds::boss()); }

// Runs for every pair, whether or not they touch.
void CharmContactRules::pairWatched(const GameObject& first, const GameObject& boss, const sf::FloatRect& firstBounds)
{
    const bool wall = first.is(Kinds::boundary());
    // Only the dash's invulnerability lets the player pass through a heart.
    const bool player = first.is(Kinds::player()) && !dashProtects(first);
    if (!player && !wall)
        return;

    // One scheduler, and so one heart, per player; a heart charms only the player it was thrown at.
    boss.forEachComponent<BossAttackCP>([&](BossAttackCP& scheduler) {
        auto* charm = dynamic_cast<CharmBA*>(scheduler.charmAbility.get());
        if (!charm)
            return;
        const bool charms = player && scheduler.target.lock().get() == &first;
        if (!charms && !wall)
            return;
        charm->hitRect = heartHitBox(*charm);
        sf::Vector2f normal;
        float penetration = 0.f;
        if (!testOverlap(firstBounds, charm->hitRect, normal, penetration))
            return;
        if (charms)
            charm->activate();
        charm->active = false;
        charm->position = sf::Vector2f(0.f, 0.f);
    });
}

void CharmContactRules::wallAreas(const GameObject& boss, std::vector<sf::FloatRect>& areas) const
{
    boss.forEachComponent<BossAttackCP>([&](const BossAttackCP& scheduler) {
        if (const auto* charm = dynamic_cast<const CharmBA*>(scheduler.charmAbility.get()))
            areas.push_back(heartHitBox(*charm));
    });
}
