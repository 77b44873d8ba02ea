#include "objects/GameObject.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "characters/Hit.hpp"
#include "characters/RunStats.hpp"
#include "characters/StatsCP.hpp"
#include "support/BlankTexture.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int damage = 25;
// Anything but the zero a flash sets.
constexpr float fadingFlash = 3.f;
const std::vector<int> skeletonFrames{11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};

// A part of a test character with its own say about blows: it can dodge them or take them
// steadily, and it notes what it was told.
class WatchfulPart : public Component, public DamageReaction {
public:
    explicit WatchfulPart(std::weak_ptr<GameObject> owner) : Component(std::move(owner), "WatchfulPart") {}
    void init() override {}
    void update(float) override {}

    bool dodges(const Hit&) const override { return dodging; }
    bool steady(const Hit&) const override { return steadfast; }
    void pain(const Hit& hit) override
    {
        ++pains;
        lastAttacker = hit.attacker;
    }
    void killed(const Hit& hit) override
    {
        ++deaths;
        lastAttacker = hit.attacker;
    }

    bool dodging = false;
    bool steadfast = false;
    int pains = 0;
    int deaths = 0;
    const GameObject* lastAttacker = nullptr;
};

// A character made of stats and whatever parts the test gives it.
struct Character {
    Character(const char* kind, int health) : object(std::make_shared<GameObject>(kind))
    {
        stats = std::make_shared<StatsCP>(object, "StatsCP", health, 10, kind);
        object->addComponent(stats);
        stats->init();
    }
    template <typename Part, typename... Args>
    std::shared_ptr<Part> give(Args&&... args)
    {
        auto part = std::make_shared<Part>(object, std::forward<Args>(args)...);
        object->addComponent(part);
        return part;
    }

    std::shared_ptr<GameObject> object;
    std::shared_ptr<StatsCP> stats;
};

TEST(Hit, TakesTheDamageThenStartsTheDeathOrShowsTheCharactersOwnReaction)
{
    enum class Body { Player, Skeleton, SteadySkeleton };
    struct Case {
        const char* name;
        Body body;
        int health;
        bool deadly;
        bool flashes;
        bool flinches;
    };
    const Case cases[] = {
        {"player, one point to spare", Body::Player, damage + 1, false, true, false},
        {"player, health exactly the damage", Body::Player, damage, true, false, false},
        {"player, health below the damage", Body::Player, damage - 10, true, false, false},
        {"skeleton, one point to spare", Body::Skeleton, damage + 1, false, false, true},
        {"skeleton, health exactly the damage", Body::Skeleton, damage, true, false, false},
        {"skeleton, health below the damage", Body::Skeleton, damage - 10, true, false, false},
        {"steady, one point to spare", Body::SteadySkeleton, damage + 1, false, false, false},
        {"steady, health exactly the damage", Body::SteadySkeleton, damage, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Character victim(c.body == Body::Player ? "Player" : "Enemy", c.health);
        std::shared_ptr<GraphicsCP> picture;
        std::function<bool()> dying, oneShot;
        std::function<float()> flashTimer;
        if (c.body == Body::Player) {
            auto look = victim.give<PlayerAnimationCP>("SpriteCP", blankTexture(), std::vector<int>{1}, 10.f, 0);
            look->flashTimer = fadingFlash;
            picture = look;
            dying = [look] { return look->dying; };
            oneShot = [look] { return look->oneShot; };
            flashTimer = [look] { return look->flashTimer; };
        } else {
            auto look = victim.give<EnemyAnimationCP>("SpriteCP", blankTexture(), skeletonFrames, 10.f, 0);
            look->flashTimer = fadingFlash;
            picture = look;
            dying = [look] { return look->dying; };
            oneShot = [look] { return look->oneShot; };
            flashTimer = [look] { return look->flashTimer; };
        }
        if (c.body == Body::SteadySkeleton)
            victim.give<WatchfulPart>()->steadfast = true;

        const HitOutcome outcome = victim.stats->takeDamage(Hit{damage, nullptr});
        EXPECT_EQ(outcome, c.deadly ? HitOutcome::Killed : HitOutcome::Hurt);
        // Health stops at zero: neither the bars nor the report ever show less.
        EXPECT_EQ(victim.stats->health, std::max(0, c.health - damage));
        EXPECT_EQ(dying(), c.deadly);
        EXPECT_EQ(oneShot(), c.flinches);
        if (c.flinches) {
            // A flinching enemy flashes briefly where the sword struck it.
            EXPECT_NE(picture->getSprite()->getColor(), sf::Color::White);
            EXPECT_GT(flashTimer(), 0.f);
            EXPECT_LT(flashTimer(), fadingFlash);
        } else {
            EXPECT_EQ(picture->getSprite()->getColor(), c.flashes ? sf::Color::Red : sf::Color::White);
            EXPECT_EQ(flashTimer(), c.flashes ? 0.f : fadingFlash);
        }
    }
}

TEST(Hit, ACharacterWithoutALookOnlyLosesHealth)
{
    for (const int health : {damage + 1, damage}) {
        StatsCP stats({}, "StatsCP", health, 10, "Player");
        stats.init();
        EXPECT_EQ(stats.takeDamage(Hit{damage, nullptr}) == HitOutcome::Killed, health == damage);
        EXPECT_EQ(stats.health, health - damage);
    }
}

// A character already dying, or spared because the fight was decided the other way, takes
// nothing more; a deadly blow spares the characters its stats name.
TEST(Hit, NoBlowLandsOnTheDyingOrTheSparedAndADeathSparesTheFoe)
{
    Character victim("Boss", 50);
    victim.give<EnemyAnimationCP>("SpriteCP", blankTexture(), skeletonFrames, 10.f, 0);
    auto foe = std::make_shared<StatsCP>(std::weak_ptr<GameObject>(), "StatsCP", 100, 10, "Player");
    foe->init();
    victim.stats->sparedByDeath.push_back(foe);

    EXPECT_EQ(victim.stats->takeDamage(Hit{80, nullptr}), HitOutcome::Killed);
    EXPECT_EQ(victim.stats->health, 0);
    EXPECT_TRUE(foe->spared);
    EXPECT_EQ(victim.stats->takeDamage(Hit{80, nullptr}), HitOutcome::TooLate) << "already dying";
    EXPECT_EQ(victim.stats->health, 0);
    EXPECT_EQ(foe->takeDamage(Hit{500, nullptr}), HitOutcome::Refused) << "spared";
    EXPECT_EQ(foe->health, 100);
    foe->init();
    EXPECT_FALSE(foe->spared) << "a new level starts undecided";
}

// The hero's own parts decide whether a blow finds it: the invulnerable flag, or a dash inside
// its invulnerable part. A blow slipped through takes nothing, shows nothing and counts as dodged.
TEST(Hit, ABlowDuringTheHerosInvulnerabilityIsDodged)
{
    struct Case {
        const char* name;
        bool statsInvulnerable;
        bool dashInvulnerable;
        HitOutcome outcome;
    };
    const Case cases[] = {
        {"open", false, false, HitOutcome::Hurt},
        {"invulnerable", true, false, HitOutcome::Dodged},
        {"inside a dash", false, true, HitOutcome::Dodged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Character hero("Player", 100);
        auto look = hero.give<PlayerAnimationCP>("SpriteCP", blankTexture(), std::vector<int>{1}, 10.f, 0);
        auto dash = std::make_shared<DashCP<sf::Keyboard::Key>>(sf::Keyboard::Space, 10, hero.object, "DashCP");
        hero.object->addComponent(dash);
        hero.stats->invulnerable = c.statsInvulnerable;
        dash->invulnerable = c.dashInvulnerable;
        const GameObject skeleton("Enemy1");

        RunStats run;
        const RunStats::Scope counting(run);
        EXPECT_EQ(hero.stats->takeDamage(Hit{damage, &skeleton}), c.outcome);
        const bool dodged = c.outcome == HitOutcome::Dodged;
        EXPECT_EQ(hero.stats->health, dodged ? 100 : 100 - damage);
        EXPECT_EQ(look->getSprite()->getColor(), dodged ? sf::Color::White : sf::Color::Red);
        EXPECT_EQ(run.blowsDodged, dodged ? 1 : 0);
        EXPECT_EQ(run.damageTaken, dodged ? 0 : damage);
    }
}

// Every part that implements the reaction hears of the blow and of who dealt it; any one part that
// dodges or is steady speaks for the whole character.
TEST(Hit, EveryPartOfTheStruckCharacterHasItsSay)
{
    const GameObject attacker("Player1");
    Character victim("Enemy", 60);
    auto look = victim.give<EnemyAnimationCP>("SpriteCP", blankTexture(), skeletonFrames, 10.f, 0);
    auto first = victim.give<WatchfulPart>();
    auto second = victim.give<WatchfulPart>();

    EXPECT_EQ(victim.stats->takeDamage(Hit{10, &attacker}), HitOutcome::Hurt);
    EXPECT_EQ(first->pains, 1);
    EXPECT_EQ(second->pains, 1);
    EXPECT_EQ(second->lastAttacker, &attacker);
    EXPECT_TRUE(look->oneShot);

    look->oneShot = false;
    second->steadfast = true;
    EXPECT_EQ(victim.stats->takeDamage(Hit{10, &attacker}), HitOutcome::Hurt);
    EXPECT_EQ(victim.stats->health, 40);
    EXPECT_EQ(first->pains, 1) << "one steady part keeps the whole character from showing it";
    EXPECT_FALSE(look->oneShot);

    first->dodging = true;
    EXPECT_EQ(victim.stats->takeDamage(Hit{10, &attacker}), HitOutcome::Dodged);
    EXPECT_EQ(victim.stats->health, 40);

    first->dodging = false;
    EXPECT_EQ(victim.stats->takeDamage(Hit{100, &attacker}), HitOutcome::Killed);
    EXPECT_EQ(first->deaths, 1);
    EXPECT_EQ(second->deaths, 1) << "a steady character still dies";
    EXPECT_TRUE(look->dying);
}

// The level's difficulty scales what the player takes, in whole points and never below one;
// a character without a factor takes blows whole.
TEST(Hit, TheDifficultyScalesTheBlowWhereItIsTaken)
{
    struct Case {
        std::optional<float> factor;
        int amount;
        int taken;
    };
    const Case cases[] = {{std::nullopt, 25, 25}, {1.f, 25, 25}, {0.6f, 25, 15},      {1.5f, 25, 38},
                          {0.6f, 1, 1},           {1.f, 0, 1},   {std::nullopt, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor.value_or(-1.f)) + " x " + std::to_string(c.amount));
        StatsCP stats({}, "PlayerStatsCP", 100, 25, "Player");
        stats.init();
        stats.damageTakenFactor = c.factor;
        RunStats run;
        const RunStats::Scope counting(run);
        stats.takeDamage(Hit{c.amount, nullptr});
        EXPECT_EQ(stats.health, 100 - c.taken);
        EXPECT_EQ(run.damageTaken, c.taken);
    }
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

    skeleton.takeDamage(Hit{10, nullptr});
    noteDodgedBlow();
    RunStats run;
    {
        const RunStats::Scope counting(run);
        player.takeDamage(Hit{25, nullptr});
        skeleton.takeDamage(Hit{15, nullptr});
        skeleton.takeDamage(Hit{15, nullptr});
        boss.takeDamage(Hit{200, nullptr});
        noteDodgedBlow();
        noteDodgedBlow();
    }
    player.takeDamage(Hit{25, nullptr});
    EXPECT_EQ(run.damageTaken, 25);
    // The second blow finds only 5 of the skeleton's 30 left: the run counts what was there to lose.
    EXPECT_EQ(run.damageDealt, 220);
    EXPECT_EQ(run.skeletonsKilled, 1);
    EXPECT_EQ(run.blowsDodged, 2);
    EXPECT_EQ(RunStats::active(), nullptr);
}

} // namespace
