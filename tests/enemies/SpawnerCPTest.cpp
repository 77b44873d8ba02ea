/*
 * Tests the spawner component's release cycle. The world holds a map object, an optional player
 * and a spawner object owning two prebuilt skeletons, and each update may append one enemy to the
 * world's list. A slot is freed only after its enemy has no health left and the test has erased it
 * from the list, as the level's removal rule would. SpawnerRig builds that world and inits every
 * object once, in list order. releaseFrames drives the spawner alone and records the frames where
 * the world grew; other tests check the AI components the spawner adds at init and how a released
 * enemy is reset.
 */
#include "EnemyTestObjects.hpp"

#include "enemies/SpawnerCP.hpp"
#include "map/ObjectSchema.hpp"
#include "objects/World.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace enemy_test;

// Both enemies are built at this point, and the reset test expects a released enemy back here.
const sf::Vector2f spawnPoint{64.f, 96.f};

// A level's world with a player and one spawner holding two enemies named like the builder names
// them: kind + number and kind + number twice.
struct SpawnerRig {
    World world;
    std::shared_ptr<GameObject> player;
    std::vector<std::shared_ptr<GameObject>> enemies;
    std::shared_ptr<SpawnerCP> spawner;

    // enemyNr is spliced into both enemy ids so the tests can vary the digits; withPlayer false
    // leaves the world without a player, and then the spawner builds no AI.
    explicit SpawnerRig(float spawnTime, const std::string& enemyNr = "1", bool withPlayer = true)
    {
        world.add(std::make_shared<GameObject>("Map"));
        if (withPlayer) {
            player = makePlayer("Player1", {300.f, 96.f});
            world.add(player);
        }
        enemies = {makeEnemy("Skeleton" + enemyNr, spawnPoint), makeEnemy("Skeleton" + enemyNr + enemyNr, spawnPoint)};
        auto object = std::make_shared<GameObject>("Spawner1");
        // The tests read these arguments back: kind Skeleton, spawnTime, a 6 by 10 grid, one
        // blocked cell at (0, 0), tile size 32 and the Skeleton schema's strike range. The AI test
        // checks the grid, blocked cells and tile size on each enemy's way finder.
        spawner = std::make_shared<SpawnerCP>(enemies[0], enemies[1], object, "SpawnerCP", "Skeleton", 2, spawnTime,
                                              std::make_pair(6, 10), std::vector<std::pair<int, int>>{{0, 0}}, 32,
                                              schema::find("Skeleton")->strikeRange);
        object->addComponent(spawner);
        world.add(object);
        // Objects are initialised only after all of them are in the world, so the spawner's init
        // can find the player when it gives the enemies their AI.
        for (const auto& each : world.list())
            initAll(*each);
    }

    const std::vector<std::shared_ptr<GameObject>>& level() const { return world.list(); }
    // Counts the entries in the level equal to the enemy pointer; after a release, 1 means it was
    // appended exactly once.
    long copiesInLevel(std::size_t slot) const { return std::count(level().begin(), level().end(), enemies[slot]); }
    // Only health is zeroed. The enemy stays in the level until removeFromLevel, as it would while
    // its death animation plays.
    void kill(std::size_t slot) { part<StatsCP>(enemies[slot])->health = 0; }
    // What the level's removal rule does once the death animation has finished.
    void removeFromLevel(std::size_t slot)
    {
        // ownList gives write access to the world's list; erase-remove drops every entry equal to
        // the enemy pointer.
        auto& list = world.ownList();
        list.erase(std::remove(list.begin(), list.end(), enemies[slot]), list.end());
    }
    // The frames (counted from 0) at which something was appended to the level.
    std::vector<int> releaseFrames(int frames, float dt)
    {
        std::vector<int> found;
        for (int frame = 0; frame < frames; ++frame) {
            // Only the spawner is updated, so the world's size can change only by a release. A
            // frame is recorded when the size differs from its value before the update.
            const std::size_t before = world.size();
            spawner->update(dt);
            if (world.size() != before)
                found.push_back(frame);
        }
        return found;
    }
};

constexpr float dt = 0.25f; // exact in binary: the timer reaches spawnTime without drift

TEST(SpawnerCP, ReleasesOneEnemyEverySpawnTimeWhileASlotIsFree)
{
    SpawnerRig rig(1.f);
    // Releases land at frames 4 and 8, four updates apart as 1 over 0.25 gives, and none follow in
    // the 24 frames once both slots are active.
    EXPECT_EQ(rig.releaseFrames(24, dt), (std::vector<int>{4, 8}));
    // The first slot's enemy goes out first, so after both releases it is second to last.
    EXPECT_EQ(rig.level()[rig.level().size() - 2], rig.enemies[0]);
    EXPECT_EQ(rig.level().back(), rig.enemies[1]);
    EXPECT_TRUE(rig.spawner->firstSlotActive);
    EXPECT_TRUE(rig.spawner->secondSlotActive);
}

TEST(SpawnerCP, WithoutASpawnTimeReleasesInTheFirstTwoUpdates)
{
    // A spawnTime of zero or below means no waiting: releases land on frames 0 and 1, one per
    // update, and then stop with both slots full.
    for (const float spawnTime : {0.f, -1.f}) {
        SpawnerRig rig(spawnTime);
        EXPECT_EQ(rig.releaseFrames(5, dt), (std::vector<int>{0, 1})) << spawnTime;
    }
}

TEST(SpawnerCP, AfterAReleaseTheTimerHoldsThatFramesTime)
{
    SpawnerRig rig(1.f);
    rig.releaseFrames(5, dt);
    // The five frames include the release at frame 4; the timer then equals one dt, so the release
    // frame's time is kept rather than dropped.
    EXPECT_EQ(rig.spawner->timer, dt);
}

// Slots are freed by their place in the spawner, whatever digits the enemy ids carry.
TEST(SpawnerCP, FreesTheSlotOfTheEnemyThatHasNoHealthLeft)
{
    // These values make ids like Skeleton0 and Skeleton00, or Skeleton10 and Skeleton1010, whose
    // digits overlap in different ways; each slot must still be freed by its place.
    for (const std::string enemyNr : {"0", "1", "7", "10"}) {
        for (const std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
            SpawnerRig rig(1.f, enemyNr);
            rig.releaseFrames(12, dt); // both released; the timer last restarted at frame 8
            rig.kill(slot);
            rig.removeFromLevel(slot);
            // The release comes with the next restart of the timer, not spawnTime after the death.
            EXPECT_EQ(rig.releaseFrames(1, dt), (std::vector<int>{0})) << enemyNr << " slot " << slot;
            EXPECT_EQ(rig.level().back(), rig.enemies[slot]) << enemyNr << " slot " << slot;
            // Each enemy is in the level exactly once: the freed one is appended again and the
            // other is untouched.
            EXPECT_EQ(rig.copiesInLevel(0), 1);
            EXPECT_EQ(rig.copiesInLevel(1), 1);
            // The release restores full health from the zero that kill set.
            EXPECT_EQ(part<StatsCP>(rig.enemies[slot])->health, enemyHealth);
        }
    }
}

TEST(SpawnerCP, ADyingEnemyIsNotAppendedAgainBeforeTheLevelRemovesIt)
{
    SpawnerRig rig(1.f);
    rig.releaseFrames(12, dt);
    rig.kill(0);
    // Dead but still listed, the enemy holds its slot: the slot is marked inactive, yet twenty
    // frames append nothing.
    EXPECT_TRUE(rig.releaseFrames(20, dt).empty());
    EXPECT_FALSE(rig.spawner->firstSlotActive);
    EXPECT_EQ(rig.copiesInLevel(0), 1);

    rig.removeFromLevel(0);
    // Once the enemy is removed, a release follows within four frames, one timer period, and the
    // slot is active again.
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
    // Slot 0 is dead but still in the level, while slot 1 has been removed, so only slot 1 can be
    // released.
    rig.removeFromLevel(1);
    EXPECT_EQ(rig.releaseFrames(4, dt).size(), 1u);
    EXPECT_EQ(rig.level().back(), rig.enemies[1]);
    // The first enemy stays listed once and keeps waiting.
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
    // Position, animation row, health (made negative) and the dying flag are all disturbed, so the
    // release must reset each of them.
    part<TransformationCP>(enemy)->setPosition({200.f, 200.f});
    animation->animationType = static_cast<int>(Enemy_Animationtype::RunLeft);
    stats->health = -5;
    animation->dying = true;
    // Runs the death animation at 60 frames per second until the stats report death, bounded at
    // 200 frames so a stuck animation fails the assert below instead of looping.
    for (int frame = 0; frame < 200 && !stats->isDead; ++frame)
        animation->update(1.f / 60.f);
    ASSERT_TRUE(stats->isDead);
    // An enemy running left when it dies ends on the left death row.
    ASSERT_EQ(animation->animationType, static_cast<int>(Enemy_Animationtype::DeathLeft));

    rig.removeFromLevel(0);
    // Four frames make one timer period at dt 0.25 with spawnTime 1.
    rig.releaseFrames(4, dt);
    ASSERT_EQ(rig.copiesInLevel(0), 1);
    EXPECT_EQ(stats->health, enemyHealth);
    EXPECT_FALSE(stats->isDead);
    EXPECT_EQ(animation->animationType, static_cast<int>(Enemy_Animationtype::IdleRight));
    EXPECT_FALSE(animation->locked);
    EXPECT_FALSE(animation->dying);
    EXPECT_TRUE(animation->interruptible);
    // The animation speed is back at the value makeEnemy gave.
    EXPECT_FLOAT_EQ(animation->animationSpeed, enemyAnimationSpeed);
    EXPECT_EQ(part<TransformationCP>(enemy)->getPosition(), spawnPoint);
    EXPECT_FALSE(part<TransformationCP>(enemy)->speedLocked);
}

TEST(SpawnerCP, GivesEachEnemyItsAIChasingThePlayerOfItsWorld)
{
    SpawnerRig rig(1.f);
    // The spawner's init has already added five components after the three from makeEnemy, before
    // any release, in this order.
    for (const auto& enemy : rig.enemies) {
        std::vector<std::string> ids;
        for (const auto& component : enemy->getAllComponents())
            ids.push_back(component->getId());
        EXPECT_EQ(ids, (std::vector<std::string>{"EnemySpriteCP", "EnemyTransformationCP", "EnemyStatsCP",
                                                 "EnemyControllerCP", "EnemyWayFinderCP", "EnemySteeringCP",
                                                 "EnemyAISpriteUpdateCP", "EnemyAttackCP"}));
        auto pathFinder = part<WayFinderCP>(enemy);
        // Six rows of ten zeros, from the pair (6, 10) passed to the spawner.
        EXPECT_EQ(pathFinder->getGrid(), WayFinderCP::Grid(6, std::vector<int>(10, 0)));
        EXPECT_EQ(pathFinder->getBlockedCells(), (std::vector<std::pair<int, int>>{{0, 0}}));
        EXPECT_EQ(pathFinder->tileSize, 32);
        EXPECT_EQ(part<EnemyAttackCP>(enemy)->target.lock(), rig.player);
        // The attack range is expected to be 200, passed through from the Skeleton schema's
        // strikeRange.
        EXPECT_EQ(part<EnemyAttackCP>(enemy)->range, 200);
        ASSERT_EQ(part<ControllerCP>(enemy)->players.size(), 1u);
        EXPECT_EQ(part<ControllerCP>(enemy)->players[0].lock(), rig.player);
    }
    // Released, an enemy is in the player's world, where the sword looks for it.
    rig.releaseFrames(5, dt);
    EXPECT_EQ(rig.enemies[0]->world(), rig.player->world());
}

TEST(SpawnerCP, EnemiesChaseEveryPlayerOfTheWorldAndStrikeTheFirst)
{
    World world;
    auto first = makePlayer("Player1", {0.f, 0.f});
    auto second = makePlayer("Player2", {300.f, 0.f});
    world.add(first);
    // The map object sits between the two players, so the controller's list must skip it and keep
    // the world's order.
    world.add(std::make_shared<GameObject>("Map"));
    world.add(second);
    auto enemy = makeEnemy("Skeleton1", spawnPoint);
    auto object = std::make_shared<GameObject>("Spawner1");
    auto spawner = std::make_shared<SpawnerCP>(
        enemy, makeEnemy("Skeleton11", spawnPoint), object, "SpawnerCP", "Skeleton", 2, 1.f, std::make_pair(2, 2),
        std::vector<std::pair<int, int>>{}, 32, schema::find("Skeleton")->strikeRange);
    object->addComponent(spawner);
    world.add(object);
    // Only the spawner is initialised; that is enough to give the enemy its controller and attack.
    spawner->init();
    const auto controller = part<ControllerCP>(enemy);
    ASSERT_EQ(controller->players.size(), 2u);
    EXPECT_EQ(controller->players[0].lock(), first);
    EXPECT_EQ(controller->players[1].lock(), second);
    // The attack targets the first player in the world, while the controller follows both.
    EXPECT_EQ(part<EnemyAttackCP>(enemy)->target.lock(), first);
}

TEST(SpawnerCP, WithoutAPlayerBuildsNoAIAndReleasesNothing)
{
    SpawnerRig rig(0.5f, "1", false);
    // With no player, nothing is released over twenty frames, five seconds, even though spawnTime
    // is only 0.5.
    EXPECT_TRUE(rig.releaseFrames(20, dt).empty());
    for (const auto& enemy : rig.enemies) {
        EXPECT_FALSE(enemy->hasComponent<ControllerCP>());
        EXPECT_FALSE(enemy->hasComponent<WayFinderCP>());
    }
}

} // namespace
