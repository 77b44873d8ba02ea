#include "EnemyTestObjects.hpp"
#include "characters/RunStats.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <SFML/Graphics/Color.hpp>

namespace {

using namespace enemy_test;

constexpr int runRight = static_cast<int>(Enemy_Animationtype::RunRight);
constexpr int runLeft = static_cast<int>(Enemy_Animationtype::RunLeft);
constexpr int idleRight = static_cast<int>(Enemy_Animationtype::IdleRight);
constexpr int idleLeft = static_cast<int>(Enemy_Animationtype::IdleLeft);
constexpr int attackRight = static_cast<int>(Enemy_Animationtype::AttackRight);
constexpr int attackLeft = static_cast<int>(Enemy_Animationtype::AttackLeft);
constexpr float readyCooldown = 2.5f;
const sf::Vector2f enemyAt{100.f, 100.f};

// An enemy with its sword facing a player placed at an offset from it.
struct Duel {
    std::shared_ptr<GameObject> enemy;
    std::shared_ptr<GameObject> player;
    std::shared_ptr<EnemyAttackCP> attack;

    Duel(const sf::Vector2f& offset, int enemyType, int playerHealth = 100)
        : enemy(makeEnemy("Skeleton1", enemyAt)), player(makePlayer("Player1", enemyAt + offset, playerHealth))
    {
        attack = std::make_shared<EnemyAttackCP>(enemy, "EnemyAttackCP", player, 200);
        enemy->addComponent(attack);
        initAll(*enemy);
        initAll(*player);
        part<EnemyAnimationCP>(enemy)->animationType = enemyType;
    }

    int playerHealth() const { return part<StatsCP>(player)->health; }
    // The first update raises the weapon; the blow lands once its wind-up has shown.
    void raiseAndStrike(float firstStep = 0.01f)
    {
        attack->update(firstStep);
        attack->update(attack->windUpSeconds);
    }
};

TEST(EnemyAttackCP, StrikesOnlyWithinRangeOnTheSideItFaces)
{
    struct Case {
        const char* name;
        sf::Vector2f offset;
        int type;
        bool strikes;
    };
    const Case cases[] = {
        {"44 px right, walking right", {44.f, 0.f}, runRight, true},
        {"45 px right, walking right", {45.f, 0.f}, runRight, false},
        {"44 px left, walking left", {-44.f, 0.f}, runLeft, true},
        {"45 px left, walking left", {-45.f, 0.f}, runLeft, false},
        {"diagonal within reach", {30.f, 30.f}, runRight, true},
        {"diagonal just out of reach", {32.f, 32.f}, runRight, false},
        {"walking away to the left", {20.f, 0.f}, runLeft, false},
        {"walking away to the right", {-20.f, 0.f}, runRight, false},
        {"standing facing right", {20.f, 0.f}, idleRight, true},
        {"standing facing left", {-20.f, 0.f}, idleLeft, true},
        {"standing facing away", {-20.f, 0.f}, idleRight, false},
        {"same x", {0.f, 10.f}, runRight, false},
    };
    for (const auto& c : cases) {
        Duel duel(c.offset, c.type);
        duel.attack->cooldownTimer = readyCooldown;
        duel.attack->update(0.01f);
        EXPECT_EQ(duel.attack->windingUp, c.strikes) << c.name;
        EXPECT_EQ(duel.playerHealth(), 100) << c.name << ": nothing lands before its warning";
        duel.attack->update(duel.attack->windUpSeconds);
        EXPECT_EQ(duel.playerHealth() < 100, c.strikes) << c.name;
        EXPECT_EQ(duel.attack->attacking, c.strikes) << c.name;
    }
}

// A skeleton walks up to its reach and stands there, instead of walking into the player's body;
// it walks on when the player steps back out of it.
TEST(EnemyAttackCP, StandsAtItsReachAndFollowsWhenThePlayerStepsBack)
{
    struct Case {
        const char* name;
        float distance;
        bool stands;
    };
    // The reach is about 44.7 px; the skeleton stops at four fifths of it.
    const Case cases[] = {{"well inside", 20.f, true},
                          {"at the stop", 35.f, true},
                          {"near the edge", 40.f, false},
                          {"out of reach", 80.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel duel({c.distance, 0.f}, runRight);
        auto place = part<TransformationCP>(duel.enemy);
        place->setDirection(1.f, 0.f);
        // The first movement step comes before the sword first looks at the player.
        updateAll(*duel.enemy, 1.f / 60.f);
        const sf::Vector2f start = place->getPosition();
        for (int frame = 0; frame < 10; ++frame)
            updateAll(*duel.enemy, 1.f / 60.f);
        EXPECT_EQ(place->getPosition() == start, c.stands);
        if (!c.stands)
            continue;
        // The player steps back out of reach: the skeleton walks after it.
        part<TransformationCP>(duel.player)->setPosition(start + sf::Vector2f(120.f, 0.f));
        for (int frame = 0; frame < 10; ++frame)
            updateAll(*duel.enemy, 1.f / 60.f);
        EXPECT_GT(place->getPosition().x, start.x);
    }
}

TEST(EnemyAttackCP, StrikesFirstAfterTwoSecondsThenOncePerTwoSeconds)
{
    constexpr float dt = 0.25f; // exact in binary, so the timers add up without drift
    Duel duel({30.f, 0.f}, runRight, 1000);
    duel.attack->windUpSeconds = 0.5f;
    std::vector<int> strikes;
    std::vector<int> raised;
    int health = duel.playerHealth();
    for (int frame = 0; frame < 40; ++frame) {
        const bool wasRaised = duel.attack->windingUp;
        duel.attack->update(dt);
        if (duel.attack->windingUp && !wasRaised)
            raised.push_back(frame);
        if (duel.playerHealth() != health) {
            EXPECT_EQ(health - duel.playerHealth(), enemyDamage);
            strikes.push_back(frame);
            health = duel.playerHealth();
        }
    }
    // The weapon goes up 2 s after init, and 2 s after each blow; the blow lands its wind-up later.
    EXPECT_EQ(raised, (std::vector<int>{8, 18, 28, 38}));
    EXPECT_EQ(strikes, (std::vector<int>{10, 20, 30}));
}

TEST(EnemyAttackCP, TintsTheStruckPlayerOrStartsItsDeath)
{
    struct Case {
        int health;
        bool dies;
    };
    for (const Case c : {Case{100, false}, Case{26, false}, Case{25, true}, Case{10, true}}) {
        Duel duel({40.f, 0.f}, runRight, c.health);
        auto look = part<PlayerAnimationCP>(duel.player);
        look->flashTimer = 3.f;
        duel.attack->cooldownTimer = readyCooldown;
        duel.raiseAndStrike();
        EXPECT_EQ(duel.playerHealth(), std::max(0, c.health - enemyDamage));
        EXPECT_EQ(look->dying, c.dies) << c.health;
        EXPECT_EQ(look->getSprite()->getColor(), c.dies ? sf::Color::White : sf::Color::Red) << c.health;
        EXPECT_EQ(look->flashTimer, c.dies ? 3.f : 0.f) << c.health;
    }
}

TEST(EnemyAttackCP, AnInvulnerablePlayerIsNotHurtButTheSwingHappens)
{
    Duel duel({40.f, 0.f}, runRight);
    part<StatsCP>(duel.player)->invulnerable = true;
    duel.attack->cooldownTimer = readyCooldown;
    duel.raiseAndStrike();
    EXPECT_EQ(duel.playerHealth(), 100);
    EXPECT_EQ(part<PlayerAnimationCP>(duel.player)->getSprite()->getColor(), sf::Color::White);
    EXPECT_TRUE(duel.attack->attacking);
    EXPECT_EQ(part<EnemyAnimationCP>(duel.enemy)->animationType, attackRight);
    EXPECT_FLOAT_EQ(duel.attack->cooldownTimer, duel.attack->windUpSeconds);
}

TEST(EnemyAttackCP, SwingsHoldsThenGivesTheWalkBack)
{
    Duel duel({-40.f, 0.f}, runLeft);
    auto animation = part<EnemyAnimationCP>(duel.enemy);
    auto transformation = part<TransformationCP>(duel.enemy);
    animation->animationSpeed = 7.5f;
    duel.attack->cooldownTimer = readyCooldown;

    // The weapon raised: the attack row's first column, held still.
    duel.attack->update(0.1f);
    EXPECT_EQ(animation->animationType, attackLeft);
    EXPECT_TRUE(animation->locked);
    EXPECT_FLOAT_EQ(animation->animationSpeed, 0.f);
    EXPECT_EQ(animation->frameTime, 0.f);

    // The blow comes in the update that completes the wind-up.
    duel.attack->update(duel.attack->windUpSeconds - 0.1f);
    EXPECT_TRUE(duel.attack->windingUp);
    duel.attack->update(0.1f);
    EXPECT_EQ(animation->animationType, attackLeft);
    EXPECT_TRUE(animation->locked);
    EXPECT_FLOAT_EQ(animation->animationSpeed, 60.f);
    EXPECT_EQ(animation->frameTime, 0.f);

    transformation->speed = 60.f;
    duel.attack->update(0.1f); // 0.1 s into the swing: held
    EXPECT_EQ(transformation->getSpeed(), 0.f);
    EXPECT_TRUE(animation->locked);

    duel.attack->update(0.1f); // 0.2 s: the hold is over
    EXPECT_FALSE(animation->locked);
    duel.attack->update(0.1f);
    EXPECT_FALSE(animation->locked);
    EXPECT_EQ(animation->animationType, runLeft);
    // The speed the row had, exactly.
    EXPECT_FLOAT_EQ(animation->animationSpeed, 7.5f);
    EXPECT_TRUE(duel.attack->attacking);

    duel.attack->update(0.1f);
    duel.attack->update(0.1f);
    EXPECT_FALSE(duel.attack->attacking);
}

// A sword hit while the weapon is raised breaks the blow off: nothing lands, and the skeleton
// waits a moment before it raises the weapon again.
TEST(EnemyAttackCP, ASwordHitDuringTheWindUpBreaksTheBlowOff)
{
    Duel duel({30.f, 0.f}, runRight);
    duel.attack->cooldownTimer = readyCooldown;
    duel.attack->update(0.1f);
    ASSERT_TRUE(duel.attack->windingUp);
    part<StatsCP>(duel.enemy)->takeDamage(Hit{1, nullptr});
    duel.attack->update(0.1f);
    EXPECT_FALSE(duel.attack->windingUp);
    duel.attack->update(duel.attack->windUpSeconds);
    EXPECT_EQ(duel.playerHealth(), 100);
    EXPECT_FALSE(duel.attack->attacking);
    EXPECT_LT(duel.attack->cooldownTimer, 2.f);
    // Its flinch over, it raises the weapon again soon.
    part<EnemyAnimationCP>(duel.enemy)->oneShot = false;
    for (int tick = 0; tick < 60 && !duel.attack->windingUp; ++tick)
        duel.attack->update(1.f / 60.f);
    EXPECT_TRUE(duel.attack->windingUp) << "raised again within a second";
}

// A blow tells the struck how long its warning showed, and the run keeps the shortest.
TEST(EnemyAttackCP, TheBlowCarriesHowLongItsWarningShowed)
{
    Duel duel({30.f, 0.f}, runRight);
    duel.attack->cooldownTimer = readyCooldown;
    RunStats run;
    const RunStats::Scope counting(run);
    duel.attack->update(0.01f);
    for (int tick = 0; tick < 60 && duel.playerHealth() == 100; ++tick)
        duel.attack->update(1.f / 60.f);
    EXPECT_EQ(run.blowsTaken, 1);
    EXPECT_GE(run.shortestWarningSeconds, duel.attack->windUpSeconds - 0.001f);
    EXPECT_LE(run.shortestWarningSeconds, duel.attack->windUpSeconds + 1.f / 60.f);
}

TEST(EnemyAttackCP, DoesNothingOnceItsEnemyIsGone)
{
    EnemyAttackCP attack(std::weak_ptr<GameObject>(), "EnemyAttackCP", std::weak_ptr<GameObject>(), 200);
    attack.update(0.5f);
    EXPECT_EQ(attack.cooldownTimer, 0.f);
}

} // namespace
