#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/Hit.hpp"
#include "characters/RunStats.hpp"
#include "characters/StatsCP.hpp"
#include "support/BlankTexture.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int damage = 25;
// Anything but the zero a flash sets.
constexpr float fadingFlash = 3.f;
const std::vector<int> skeletonFrames{11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};

TEST(Hit, TakesTheDamageThenStartsTheDeathOrShowsTheReaction)
{
    struct Case {
        const char* name;
        HitReaction reaction;
        int health;
        bool deadly;
        bool flashes;
        bool flinches;
    };
    const Case cases[] = {
        {"flash, one point to spare", HitReaction::Flash, damage + 1, false, true, false},
        {"flash, health exactly the damage", HitReaction::Flash, damage, true, false, false},
        {"flash, health below the damage", HitReaction::Flash, damage - 10, true, false, false},
        {"flinch, one point to spare", HitReaction::Flinch, damage + 1, false, false, true},
        {"flinch, health exactly the damage", HitReaction::Flinch, damage, true, false, false},
        {"flinch, health below the damage", HitReaction::Flinch, damage - 10, true, false, false},
        {"steady, one point to spare", HitReaction::Steady, damage + 1, false, false, false},
        {"steady, health exactly the damage", HitReaction::Steady, damage, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatsCP stats({}, "StatsCP", c.health, 10, "Enemy");
        stats.init();
        EnemyAnimationCP look({}, "SpriteCP", blankTexture(), skeletonFrames, 10.f, 0);
        look.flashTimer = fadingFlash;

        EXPECT_EQ(landHit(stats, damage, &look, c.reaction), c.deadly);
        // Health stops at zero: neither the bars nor the report ever show less.
        EXPECT_EQ(stats.health, std::max(0, c.health - damage));
        EXPECT_EQ(look.dying, c.deadly);
        EXPECT_EQ(look.oneShot, c.flinches);
        EXPECT_EQ(look.getSprite()->getColor(), c.flashes ? sf::Color::Red : sf::Color::White);
        EXPECT_EQ(look.flashTimer, c.flashes ? 0.f : fadingFlash);
    }
}

TEST(Hit, ACharacterWithoutALookOnlyLosesHealth)
{
    for (const int health : {damage + 1, damage}) {
        StatsCP stats({}, "StatsCP", health, 10, "Player");
        stats.init();
        EXPECT_EQ(landHit<Player_Animationtype>(stats, damage, nullptr, HitReaction::Flash), health == damage);
        EXPECT_EQ(stats.health, health - damage);
    }
}

// A character already dying, or spared because the fight was decided the other way, takes
// nothing more; a deadly blow spares the characters its stats name.
TEST(Hit, NoBlowLandsOnTheDyingOrTheSparedAndADeathSparesTheFoe)
{
    StatsCP victim({}, "StatsCP", 50, 10, "Boss");
    victim.init();
    auto foe = std::make_shared<StatsCP>(std::weak_ptr<GameObject>(), "StatsCP", 100, 10, "Player");
    foe->init();
    victim.sparedByDeath.push_back(foe);
    EnemyAnimationCP look({}, "SpriteCP", blankTexture(), skeletonFrames, 10.f, 0);

    EXPECT_TRUE(landHit(victim, 80, &look, HitReaction::Flinch));
    EXPECT_EQ(victim.health, 0);
    EXPECT_TRUE(foe->spared);
    EXPECT_FALSE(landHit(victim, 80, &look, HitReaction::Flinch)) << "already dying";
    EXPECT_EQ(victim.health, 0);
    EXPECT_FALSE(landHit<Player_Animationtype>(*foe, 500, nullptr, HitReaction::Flash)) << "spared";
    EXPECT_EQ(foe->health, 100);
    foe->init();
    EXPECT_FALSE(foe->spared) << "a new level starts undecided";
}

} // namespace

namespace {

// The run's counts as the end screens read them: what the player took and dealt, the skeletons
// killed (not the boss), and the blows a dash let through; nothing counts outside a level's scope.
TEST(Hit, BlowsCountIntoTheRunWhoseScopeIsOpen)
{
    StatsCP player({}, "PlayerStatsCP", 100, 25, "Player");
    StatsCP skeleton({}, "EnemyStatsCP", 30, 25, "Enemy");
    StatsCP boss({}, "BossStatsCP", 200, 25, "Boss");
    for (StatsCP* stats : {&player, &skeleton, &boss})
        stats->init();

    landHit<Enemy_Animationtype>(skeleton, 10, nullptr, HitReaction::Flinch);
    noteDodgedBlow();
    RunStats run;
    {
        const RunStats::Scope counting(run);
        landHit<Player_Animationtype>(player, 25, nullptr, HitReaction::Flash);
        landHit<Enemy_Animationtype>(skeleton, 15, nullptr, HitReaction::Flinch);
        landHit<Enemy_Animationtype>(skeleton, 15, nullptr, HitReaction::Flinch);
        landHit<Boss_Animationtype>(boss, 200, nullptr, HitReaction::Steady);
        noteDodgedBlow();
        noteDodgedBlow();
    }
    landHit<Player_Animationtype>(player, 25, nullptr, HitReaction::Flash);
    EXPECT_EQ(run.damageTaken, 25);
    EXPECT_EQ(run.damageDealt, 230);
    EXPECT_EQ(run.skeletonsKilled, 1);
    EXPECT_EQ(run.blowsDodged, 2);
    EXPECT_EQ(RunStats::active(), nullptr);
}

} // namespace
