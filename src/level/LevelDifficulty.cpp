/*
 * Turns a Difficulty into a table of tuning factors and retunes a level already in play. `of`
 * picks one of three constant tables, `scaleBossHealth` applies the boss-health factor to a single
 * value, and `change` walks the world's players, spawners, enemies and bosses. Most values are
 * simply set to the new table's. The archer draw and the boss's health are instead scaled by the
 * ratio of the new factor to the old one, so what the map tuned keeps its proportion.
 */
#include "level/LevelDifficulty.hpp"

#include "boss/BossAttackCP.hpp"
#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "enemies/ArcherCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Tuned with the human-limited scripted player (tests/game/HumanPlayerTest.cpp): Easy is won
// every time, Normal most times, Hard seldom.
// Every warning lasts longer on Easy and shorter on Hard, never under a quarter second; an archer
// draws its bow the longer the easier.
constexpr LevelDifficulty easy{0.7f, 0.6f, 0.6f, 0.8f, 0.45f, 1.5f};
constexpr LevelDifficulty normal{1.f, 1.f, 0.45f, 1.f, 0.35f, 1.f};
constexpr LevelDifficulty hard{1.3f, 1.5f, 0.3f, 1.2f, 0.25f, 0.7f};

// Rounds to the nearest whole point and never gives less than one: scaled(3, 0.7) is lround(2.1),
// which is 2, and scaled(1, 0.3) rounds to 0, which is raised to 1.
int scaled(int value, float factor)
{
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(value) * factor)));
}

} // namespace

LevelDifficulty LevelDifficulty::of(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy:
        return easy;
    case Difficulty::Hard:
        return hard;
    // Normal breaks out of the switch, so any value outside the listed cases also gets the normal
    // table.
    case Difficulty::Normal:
        break;
    }
    return normal;
}

int LevelDifficulty::scaleBossHealth(int health) const { return scaled(health, bossHealth); }

void LevelDifficulty::change(World& world, Difficulty from, Difficulty to)
{
    if (from == to)
        return;
    const LevelDifficulty before = of(from);
    const LevelDifficulty after = of(to);
    world.forEach(Kinds::player(), [&](GameObject& player) {
        if (auto* stats = player.findComponent<StatsCP>())
            stats->damageTakenFactor = after.damageTaken;
    });
    world.forEach(Kinds::named("Spawner"), [&](GameObject& grave) {
        if (auto* spawner = grave.findComponent<SpawnerCP>())
            spawner->windUpSeconds = after.windUpSeconds;
    });
    world.forEach(Kinds::enemy(), [&](GameObject& enemy) {
        enemy.forEachComponent<EnemyAttackCP>(
            [&](EnemyAttackCP& attack) { attack.windUpSeconds = after.windUpSeconds; });
        if (auto* archer = enemy.findComponent<ArcherCP>())
            archer->tuning.drawSeconds *= after.archerDraw / before.archerDraw;
    });
    world.forEach(Kinds::boss(), [&](GameObject& boss) {
        boss.forEachComponent<BossAttackCP>([&](BossAttackCP& scheduler) { scheduler.blowPace = after.bossBlowPace; });
        auto* stats = boss.findComponent<StatsCP>();
        // A boss without stats, without a maximum, or already dead is left alone, so the clamp
        // below cannot bring her back to life.
        if (!stats || stats->maxHealth <= 0 || stats->health <= 0)
            return;
        // Her share of health is kept: 60 of 100 going from Normal to Hard gives a maximum of 130
        // and health of lround(0.6 × 130), which is 78.
        const float share = static_cast<float>(stats->health) / static_cast<float>(stats->maxHealth);
        stats->maxHealth = std::max(1, scaled(stats->maxHealth, after.bossHealth / before.bossHealth));
        stats->health = std::clamp(static_cast<int>(std::lround(share * static_cast<float>(stats->maxHealth))), 1,
                                   stats->maxHealth);
    });
}
