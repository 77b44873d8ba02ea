#include "EnemyTestObjects.hpp"

#include "enemies/SpawnerCP.hpp"
#include "map/ObjectSchema.hpp"
#include "player/MovementInputWASDCP.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace enemy_test;

const sf::Vector2f spawnPoint{64.f, 96.f};

// A level list with a player and one spawner holding two enemies named like the builder names
// them: kind + number and kind + number twice.
struct SpawnerRig {
    std::vector<std::shared_ptr<GameObject>> level;
    std::shared_ptr<GameObject> player;
    std::vector<std::shared_ptr<GameObject>> enemies;
    std::shared_ptr<SpawnerCP> spawner;

    explicit SpawnerRig(float spawnTime, const std::string& enemyNr = "1", bool withPlayer = true)
    {
        level.push_back(std::make_shared<GameObject>("Map"));
        if (withPlayer) {
            player = makePlayer("Player1", {300.f, 96.f});
            level.push_back(player);
        }
        enemies = {makeEnemy("Skeleton" + enemyNr, spawnPoint), makeEnemy("Skeleton" + enemyNr + enemyNr, spawnPoint)};
        auto object = std::make_shared<GameObject>("Spawner1");
        spawner = std::make_shared<SpawnerCP>(
            level, enemies[0], enemies[1], object, "SpawnerCP", "Skeleton", 2, spawnTime, std::make_pair(6, 10),
            std::vector<std::pair<int, int>>{{0, 0}}, 32, schema::find("Skeleton")->strikeRange);
        object->addComponent(spawner);
        level.push_back(object);
        for (const auto& each : level)
            initAll(*each);
    }

    long copiesInLevel(std::size_t slot) const { return std::count(level.begin(), level.end(), enemies[slot]); }
    void kill(std::size_t slot) { part<StatsCP>(enemies[slot])->health = 0; }
    // What the level's removal rule does once the death animation has finished.
    void removeFromLevel(std::size_t slot)
    {
        level.erase(std::remove(level.begin(), level.end(), enemies[slot]), level.end());
    }
    // The frames (counted from 0) at which something was appended to the level.
    std::vector<int> releaseFrames(int frames, float dt)
    {
        std::vector<int> found;
        for (int frame = 0; frame < frames; ++frame) {
            const std::size_t before = level.size();
            spawner->update(dt);
            if (level.size() != before)
                found.push_back(frame);
        }
        return found;
    }
};

constexpr float dt = 0.25f; // exact in binary: the timer reaches spawnTime without drift

TEST(SpawnerCP, ReleasesOneEnemyEverySpawnTimeWhileASlotIsFree)
{
    SpawnerRig rig(1.f);
    EXPECT_EQ(rig.releaseFrames(24, dt), (std::vector<int>{4, 8}));
    EXPECT_EQ(rig.level[rig.level.size() - 2], rig.enemies[0]);
    EXPECT_EQ(rig.level.back(), rig.enemies[1]);
    EXPECT_TRUE(rig.spawner->firstSlotActive);
    EXPECT_TRUE(rig.spawner->secondSlotActive);
}

TEST(SpawnerCP, WithoutASpawnTimeReleasesInTheFirstTwoUpdates)
{
    for (const float spawnTime : {0.f, -1.f}) {
        SpawnerRig rig(spawnTime);
        EXPECT_EQ(rig.releaseFrames(5, dt), (std::vector<int>{0, 1})) << spawnTime;
    }
}

TEST(SpawnerCP, AfterAReleaseTheTimerHoldsThatFramesTime)
{
    SpawnerRig rig(1.f);
    rig.releaseFrames(5, dt);
    EXPECT_EQ(rig.spawner->timer, dt);
}

// Slots are freed by their place in the spawner, whatever digits the enemy ids carry.
TEST(SpawnerCP, FreesTheSlotOfTheEnemyThatHasNoHealthLeft)
{
    for (const std::string enemyNr : {"0", "1", "7", "10"}) {
        for (const std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
            SpawnerRig rig(1.f, enemyNr);
            rig.releaseFrames(12, dt); // both released; the timer last restarted at frame 8
            rig.kill(slot);
            rig.removeFromLevel(slot);
            // The release comes with the next restart of the timer, not spawnTime after the death.
            EXPECT_EQ(rig.releaseFrames(1, dt), (std::vector<int>{0})) << enemyNr << " slot " << slot;
            EXPECT_EQ(rig.level.back(), rig.enemies[slot]) << enemyNr << " slot " << slot;
            EXPECT_EQ(rig.copiesInLevel(0), 1);
            EXPECT_EQ(rig.copiesInLevel(1), 1);
            EXPECT_EQ(part<StatsCP>(rig.enemies[slot])->health, enemyHealth);
        }
    }
}

TEST(SpawnerCP, ADyingEnemyIsNotAppendedAgainBeforeTheLevelRemovesIt)
{
    SpawnerRig rig(1.f);
    rig.releaseFrames(12, dt);
    rig.kill(0);
    EXPECT_TRUE(rig.releaseFrames(20, dt).empty());
    EXPECT_FALSE(rig.spawner->firstSlotActive);
    EXPECT_EQ(rig.copiesInLevel(0), 1);

    rig.removeFromLevel(0);
    const auto released = rig.releaseFrames(4, dt);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(rig.copiesInLevel(0), 1);
    EXPECT_TRUE(rig.spawner->firstSlotActive);
}

TEST(SpawnerCP, AWaitingSlotLetsTheOtherOneGoFirst)
{
    SpawnerRig rig(1.f);
    rig.releaseFrames(12, dt);
    rig.kill(0);
    rig.kill(1);
    rig.removeFromLevel(1);
    EXPECT_EQ(rig.releaseFrames(4, dt).size(), 1u);
    EXPECT_EQ(rig.level.back(), rig.enemies[1]);
    EXPECT_EQ(rig.copiesInLevel(0), 1);
}

// A finished death leaves the enemy dead, locked on its death row at double speed and away
// from its spawn point; the next release brings all of that back.
TEST(SpawnerCP, AReleasedEnemyComesBackFresh)
{
    SpawnerRig rig(1.f);
    rig.releaseFrames(5, dt);
    const auto& enemy = rig.enemies[0];
    auto animation = part<EnemyAnimationCP>(enemy);
    auto stats = part<StatsCP>(enemy);
    part<TransformationCP>(enemy)->setPosition({200.f, 200.f});
    animation->animationType = static_cast<int>(Enemy_Animationtype::RunLeft);
    stats->health = -5;
    animation->dying = true;
    for (int frame = 0; frame < 200 && !stats->isDead; ++frame)
        animation->update(1.f / 60.f);
    ASSERT_TRUE(stats->isDead);
    ASSERT_EQ(animation->animationType, static_cast<int>(Enemy_Animationtype::DeathLeft));

    rig.removeFromLevel(0);
    rig.releaseFrames(4, dt);
    ASSERT_EQ(rig.copiesInLevel(0), 1);
    EXPECT_EQ(stats->health, enemyHealth);
    EXPECT_FALSE(stats->isDead);
    EXPECT_EQ(animation->animationType, static_cast<int>(Enemy_Animationtype::IdleRight));
    EXPECT_FALSE(animation->locked);
    EXPECT_FALSE(animation->dying);
    EXPECT_TRUE(animation->interruptible);
    EXPECT_FLOAT_EQ(animation->animationSpeed, enemyAnimationSpeed);
    EXPECT_EQ(part<TransformationCP>(enemy)->getPosition(), spawnPoint);
    EXPECT_FALSE(part<TransformationCP>(enemy)->speedLocked);
}

TEST(SpawnerCP, GivesEachEnemyItsAIAndRegistersItWithTheSword)
{
    SpawnerRig rig(1.f);
    for (const auto& enemy : rig.enemies) {
        std::vector<std::string> ids;
        for (const auto& component : enemy->getAllComponents())
            ids.push_back(component->getId());
        EXPECT_EQ(ids, (std::vector<std::string>{"EnemySpriteCP", "EnemyTransformationCP", "EnemyStatsCP",
                                                 "EnemyControllerCP", "EnemyAStarCP", "EnemySteeringCP",
                                                 "EnemyAISpriteUpdateCP", "EnemyAttackCP"}));
        auto pathFinder = part<AStarCP>(enemy);
        EXPECT_EQ(pathFinder->getGrid(), AStarCP::Grid(6, std::vector<int>(10, 0)));
        EXPECT_EQ(pathFinder->getBlockedCells(), (std::vector<std::pair<int, int>>{{0, 0}}));
        EXPECT_EQ(pathFinder->tileSize, 32);
        EXPECT_EQ(part<EnemyAttackCP>(enemy)->target.lock(), rig.player);
        EXPECT_EQ(part<EnemyAttackCP>(enemy)->range, 200);
        ASSERT_EQ(part<ControllerCP>(enemy)->players.size(), 1u);
        EXPECT_EQ(part<ControllerCP>(enemy)->players[0].lock(), rig.player);
    }
    const auto& targets = part<PlayerAttackCP<sf::Keyboard::Key>>(rig.player)->targets;
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].lock(), rig.enemies[0]);
    EXPECT_EQ(targets[1].lock(), rig.enemies[1]);
}

TEST(SpawnerCP, AGamepadPlayersSwordGetsTheEnemies)
{
    std::vector<std::shared_ptr<GameObject>> level;
    auto player = std::make_shared<GameObject>("Player1");
    player->addComponent(std::make_shared<TransformationCP>(sf::Vector2f(0.f, 0.f), player, "PlayerTransformationCP"));
    player->addComponent(std::make_shared<MovementInputWASDCP>(player, "MovementInputCP"));
    auto sword = std::make_shared<PlayerAttackCP<ActionTrigger>>(player, "PlayerAttackCP", 1000,
                                                                 std::vector<std::weak_ptr<GameObject>>{},
                                                                 ActionTrigger{sf::Keyboard::LAlt, PadButton::West});
    player->addComponent(sword);
    level.push_back(player);
    auto first = makeEnemy("Skeleton1", spawnPoint);
    auto second = makeEnemy("Skeleton11", spawnPoint);
    auto object = std::make_shared<GameObject>("Spawner1");
    SpawnerCP spawner(level, first, second, object, "SpawnerCP", "Skeleton", 2, 1.f, {2, 2}, {}, 32,
                      schema::find("Skeleton")->strikeRange);
    spawner.init();
    ASSERT_EQ(sword->targets.size(), 2u);
    EXPECT_EQ(sword->targets[0].lock(), first);
}

TEST(SpawnerCP, WithoutAPlayerBuildsNoAIAndReleasesNothing)
{
    SpawnerRig rig(0.5f, "1", false);
    EXPECT_TRUE(rig.releaseFrames(20, dt).empty());
    for (const auto& enemy : rig.enemies) {
        EXPECT_FALSE(enemy->hasComponent<ControllerCP>());
        EXPECT_FALSE(enemy->hasComponent<AStarCP>());
    }
}

} // namespace
