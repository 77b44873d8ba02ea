#include "level/LevelContactRules.hpp"
#include "characters/Kinds.hpp"

#include "boss/BossAbility.hpp"
#include "boss/BossAttackCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "characters/Hit.hpp"

bool LevelContactRules::watches(const GameObject& object) const { return object.is(Kinds::boss()); }

// Runs for every pair, whether or not they touch.
void LevelContactRules::pairWatched(const GameObject& first, const GameObject& boss, const sf::FloatRect& firstBounds)
{
    const bool wall = first.is(Kinds::boundary());
    // Only a dodge (the dash's invulnerability) lets the player pass through a heart.
    const bool player = first.is(Kinds::player()) && !slipsThroughNow(first);
    if (!player && !wall)
        return;

    // One scheduler per player; what it throws takes hold only of the player it was thrown at.
    boss.forEachComponent<BossAttackCP>([&](BossAttackCP& scheduler) {
        const bool charms = player && scheduler.target.lock().get() == &first;
        if (!charms && !wall)
            return;
        for (const auto& ability : scheduler.abilities)
            ability->meet(firstBounds, charms);
    });
}

void LevelContactRules::wallAreas(const GameObject& boss, std::vector<sf::FloatRect>& areas) const
{
    boss.forEachComponent<BossAttackCP>([&](const BossAttackCP& scheduler) {
        for (const auto& ability : scheduler.abilities)
            ability->appendThrownAreas(areas);
    });
}

void LevelContactRules::touching(const GameObject& a, const GameObject& b) const
{
    const auto tell = [](const GameObject& player, const GameObject& touched) {
        if (player.is(Kinds::player()) && !touched.is(Kinds::boundary()) && player.world())
            player.world()->post({WorldEvent::Type::PlayerTouched, &player, &touched});
    };
    tell(a, b);
    tell(b, a);
}
