#include "support/LevelHarness.hpp"

#include "core/AssetManager.hpp"

#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// enemy_chase.tmj: a 16 x 10 room of 32 px tiles walled all round, with a wall down column 8
// from row 1 to row 6. The player (health 1000) stands at (100, 136) in the left half; the
// spawner at (420, 100) in the right half releases a skeleton (health 50, 60 px/s) every
// second, so the first one has to walk down and round the wall's end to reach the player.
namespace {

constexpr float frame = 1.f / 60.f;
constexpr int tile = 32;
// Squared distance / 10 at most 200: the reach of an enemy's blow.
constexpr float reachSquared = 2000.f;

class EnemyLevel : public ::testing::Test {
protected:
    EnemyLevel() : harness("enemy_chase.tmj")
    {
        player = harness.find("Player");
        auto spawner = harness.find("Spawner")->getComponent<SpawnerCP>();
        first = spawner->enemies[0];
        second = spawner->enemies[1];
    }

    bool inLevel(const std::shared_ptr<GameObject>& object) const
    {
        const auto& objects = harness.gameplay->world.list();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }

    static sf::Vector2f positionOf(const std::shared_ptr<GameObject>& object)
    {
        return object->getComponent<TransformationCP>()->getPosition();
    }

    float squaredDistanceToPlayer(const std::shared_ptr<GameObject>& enemy) const
    {
        const sf::Vector2f d = positionOf(enemy) - positionOf(player);
        return d.x * d.x + d.y * d.y;
    }

    // Steps until the condition holds, at most the given number of seconds; answers whether it did.
    bool stepUntil(const std::function<bool()>& condition, float seconds)
    {
        for (int frames = static_cast<int>(seconds / frame); frames > 0; --frames) {
            harness.step(1, frame);
            if (condition())
                return true;
        }
        return false;
    }

    bool struck(const std::shared_ptr<GameObject>& enemy) const
    {
        auto attack = enemy->getComponent<EnemyAttackCP>();
        return attack->attacking && attack->attackTimer <= frame * 1.5f;
    }

    void swing()
    {
        harness.press(sf::Keyboard::LAlt);
        harness.step(1, frame);
        harness.release(sf::Keyboard::LAlt);
    }

    // Steps until the first skeleton, come round the wall, strikes the player from the right,
    // where the sword reaches it.
    void waitForAStrikeFromTheRight()
    {
        ASSERT_TRUE(stepUntil(
            [&] { return inLevel(first) && struck(first) && positionOf(first).x > positionOf(player).x + 1.f; }, 20.f));
    }

    LevelHarness harness;
    std::shared_ptr<GameObject> player;
    std::shared_ptr<GameObject> first;
    std::shared_ptr<GameObject> second;
};

TEST_F(EnemyLevel, ASkeletonWalksRoundTheWallAndStrikesOnlyWithinReach)
{
    auto playerStats = player->getComponent<StatsCP>();
    float previousSquared = 0.f;
    bool crossedAtTheEnd = false;
    const bool hit = stepUntil(
        [&] {
            if (!inLevel(first))
                return false;
            const sf::Vector2f p = positionOf(first);
            const int column = static_cast<int>(p.x / tile);
            const int row = static_cast<int>(p.y / tile);
            // Diagonal steps may clip the corner of the wall's last cell (row 6), never more.
            if (column == 8) {
                EXPECT_GE(row, 6) << "walked through the wall at " << p.x << "," << p.y;
                crossedAtTheEnd = true;
            }
            if (first->getComponent<EnemyAttackCP>()->windingUp)
                return true;
            previousSquared = squaredDistanceToPlayer(first);
            return false;
        },
        20.f);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(crossedAtTheEnd);
    // The weapon went up in the first frame it came within reach (the walk took longer than the
    // cooldown); the blow lands when the wind-up has shown, not before.
    EXPECT_LE(squaredDistanceToPlayer(first), reachSquared);
    EXPECT_GT(previousSquared, reachSquared);
    EXPECT_EQ(playerStats->health, 1000);
    const int windUpFrames = static_cast<int>(std::lround(first->getComponent<EnemyAttackCP>()->windUpSeconds / frame));
    int frames = 0;
    while (!struck(first) && frames < 2 * windUpFrames) {
        harness.step(1, frame);
        ++frames;
    }
    EXPECT_GE(frames, windUpFrames);
    EXPECT_LE(frames, windUpFrames + 1);
    EXPECT_EQ(playerStats->health, 1000 - 25);
    auto look = player->getComponent<PlayerAnimationCP>();
    EXPECT_EQ(look->getSprite()->getColor(), sf::Color::Red);
    harness.step(static_cast<int>(0.6f / frame), frame);
    EXPECT_EQ(look->getSprite()->getColor(), sf::Color::White);
}

TEST_F(EnemyLevel, ASkeletonBesideThePlayerStrikesOncePerTwoSeconds)
{
    ASSERT_TRUE(stepUntil([&] { return inLevel(first) && struck(first); }, 20.f));
    std::vector<int> strikeFrames{0};
    for (int count = 1; count <= 8 * 60; ++count) {
        harness.step(1, frame);
        if (struck(first))
            strikeFrames.push_back(count);
    }
    // Two seconds of cooldown after each blow, then the wind-up before the next; when the other
    // skeleton has its weapon raised just then, this one waits for that blow first.
    const int windUpFrames = static_cast<int>(std::lround(first->getComponent<EnemyAttackCP>()->windUpSeconds / frame));
    ASSERT_GE(strikeFrames.size(), 3u);
    for (std::size_t i = 1; i < strikeFrames.size(); ++i) {
        const int gap = strikeFrames[i] - strikeFrames[i - 1];
        EXPECT_GE(gap, 120 + windUpFrames) << "strike " << i;
        EXPECT_LE(gap, 122 + 2 * windUpFrames) << "strike " << i;
    }
}

TEST_F(EnemyLevel, ABlowThatUsesUpThePlayersHealthKillsIt)
{
    ASSERT_TRUE(stepUntil([&] { return inLevel(first) && squaredDistanceToPlayer(first) < 3000.f; }, 20.f));
    player->getComponent<StatsCP>()->health = 25;
    ASSERT_TRUE(stepUntil([&] { return struck(first) || struck(second); }, 5.f));
    auto look = player->getComponent<PlayerAnimationCP>();
    EXPECT_TRUE(look->dying);
    EXPECT_NE(look->getSprite()->getColor(), sf::Color::Red);
    EXPECT_TRUE(stepUntil([&] { return harness.currentScreen() == "Loose"; }, 3.f));
}

TEST_F(EnemyLevel, AKilledSkeletonDiesDisappearsAndComesBackFresh)
{
    // The sword reaches 100 px to the right of the player, where the skeleton comes from.
    ASSERT_TRUE(stepUntil(
        [&] {
            return inLevel(first) && squaredDistanceToPlayer(first) < 90.f * 90.f &&
                   positionOf(first).x > positionOf(player).x + 1.f;
        },
        20.f));
    auto stats = first->getComponent<StatsCP>();
    auto animation = first->getComponent<EnemyAnimationCP>();
    swing();
    EXPECT_EQ(stats->health, 25);
    EXPECT_TRUE(animation->oneShot); // the flinch
    EXPECT_FALSE(animation->dying);

    harness.step(static_cast<int>(0.5f / frame), frame);
    ASSERT_GT(positionOf(first).x, positionOf(player).x);
    ASSERT_LT(squaredDistanceToPlayer(first), 100.f * 100.f);
    swing();
    EXPECT_LE(stats->health, 0);
    EXPECT_TRUE(animation->dying);

    harness.step(1, frame);
    EXPECT_TRUE(animation->animationType == static_cast<int>(Enemy_Animationtype::DeathLeft) ||
                animation->animationType == static_cast<int>(Enemy_Animationtype::DeathRight))
        << animation->animationType;
    ASSERT_TRUE(stepUntil([&] { return !inLevel(first); }, 2.f));
    EXPECT_TRUE(stats->isDead);

    ASSERT_TRUE(stepUntil([&] { return inLevel(first); }, 1.5f));
    const auto& objects = harness.gameplay->world.list();
    EXPECT_EQ(std::count(objects.begin(), objects.end(), first), 1);
    EXPECT_EQ(stats->health, 50);
    EXPECT_FALSE(stats->isDead);
    EXPECT_FALSE(animation->dying);
    EXPECT_FALSE(animation->locked);
    EXPECT_EQ(animation->animationType, static_cast<int>(Enemy_Animationtype::IdleRight));
    EXPECT_EQ(positionOf(first), sf::Vector2f(420.f, 100.f));

    // And it chases again.
    harness.step(30, frame);
    EXPECT_NE(positionOf(first), sf::Vector2f(420.f, 100.f));
}

TEST_F(EnemyLevel, ASkeletonHitJustAfterItsStrikeFlinchesOnceAndWalksOn)
{
    waitForAStrikeFromTheRight();
    auto animation = first->getComponent<EnemyAnimationCP>();
    auto transformation = first->getComponent<TransformationCP>();
    harness.step(6, frame); // a tenth of a second into the strike
    swing();
    ASSERT_TRUE(animation->oneShot);

    // Three times the walk, eight columns: a quarter of a second, whatever the strike did to the speed.
    const sf::Vector2f flinchedAt = positionOf(first);
    int frames = 0;
    while (animation->oneShot && frames < 60) {
        EXPECT_EQ(positionOf(first), flinchedAt) << "frame " << frames;
        harness.step(1, frame);
        ++frames;
    }
    EXPECT_FALSE(animation->oneShot);
    EXPECT_LE(frames, 20);
    EXPECT_FALSE(animation->locked);
    EXPECT_TRUE(animation->interruptible);
    EXPECT_EQ(animation->animationSpeed, animation->initialSpeed);

    // Once the strike is over the skeleton walks at its own speed again.
    harness.step(static_cast<int>(0.5f / frame), frame);
    EXPECT_FALSE(animation->locked);
    EXPECT_EQ(animation->animationSpeed, animation->initialSpeed);
    player->getComponent<TransformationCP>()->setPosition({100.f, 200.f});
    harness.step(3, frame);
    EXPECT_FALSE(transformation->speedLocked);
    EXPECT_EQ(transformation->getSpeed(), transformation->getBaseSpeed());
    const sf::Vector2f before = positionOf(first);
    harness.step(10, frame);
    EXPECT_NE(positionOf(first), before);
}

TEST_F(EnemyLevel, ASkeletonKilledMidStrikePlaysItsWholeDeathStandingStill)
{
    waitForAStrikeFromTheRight();
    auto animation = first->getComponent<EnemyAnimationCP>();
    auto stats = first->getComponent<StatsCP>();
    harness.step(6, frame);
    stats->health = 25;
    swing();
    ASSERT_TRUE(animation->dying);

    const sf::Vector2f diedAt = positionOf(first);
    std::vector<int> columns;
    while (inLevel(first) && columns.size() < 200) {
        harness.step(1, frame);
        EXPECT_EQ(positionOf(first), diedAt);
        if (!inLevel(first))
            break;
        EXPECT_EQ(animation->animationSpeed, 2.f * animation->initialSpeed);
        if (columns.empty() || columns.back() != animation->frameIndex)
            columns.push_back(animation->frameIndex);
    }
    // Every column of the row, in order, at twice the walk: 15 columns in about three quarters of a second.
    std::vector<int> everyColumn(15);
    for (int column = 0; column < 15; ++column)
        everyColumn[static_cast<std::size_t>(column)] = column;
    EXPECT_EQ(columns, everyColumn);
    EXPECT_TRUE(stats->isDead);
}

TEST_F(EnemyLevel, ASwingStrikesNoDeadSkeletonAndAReleasedOneShowsItsHealth)
{
    waitForAStrikeFromTheRight();
    auto stats = first->getComponent<StatsCP>();
    auto animation = first->getComponent<EnemyAnimationCP>();
    auto bar = first->getComponent<HealthbarCP>();
    const int fullWidth = bar->getSprite()->getTextureRect().width;
    ASSERT_GT(fullWidth, 0);
    // The second skeleton has come up during the first one's wind-up: the sword's blows must not
    // kill it and rattle its bones here.
    second->getComponent<StatsCP>()->health = 1000;
    stats->health = 25;
    swing();
    ASSERT_TRUE(animation->dying);
    const int healthAtDeath = stats->health;

    // A second swing at the dying skeleton finds nobody to strike.
    ASSERT_TRUE(AssetManager::getSound("Bones"));
    const std::uint64_t rattles = AssetManager::playsOf("Bones");
    harness.step(static_cast<int>(0.5f / frame), frame);
    swing();
    EXPECT_EQ(stats->health, healthAtDeath);
    EXPECT_EQ(AssetManager::playsOf("Bones"), rattles);

    // Nor one waiting to be released again.
    ASSERT_TRUE(stepUntil([&] { return !inLevel(first); }, 2.f));
    swing();
    EXPECT_EQ(stats->health, healthAtDeath);
    EXPECT_EQ(AssetManager::playsOf("Bones"), rattles);

    // Released again, it shows a full bar, and a hit takes half of its 50.
    ASSERT_TRUE(stepUntil([&] { return inLevel(first); }, 1.5f));
    harness.step(1, frame);
    EXPECT_EQ(bar->getSprite()->getTextureRect().width, fullWidth);
    // The player steps in front of it, within the sword's reach on its right.
    player->getComponent<TransformationCP>()->setPosition(positionOf(first) - sf::Vector2f(50.f, 0.f));
    swing();
    EXPECT_EQ(stats->health, 25);
    harness.step(1, frame);
    EXPECT_EQ(bar->getSprite()->getTextureRect().width, fullWidth / 2);
}

// The skeletons plan from the cell their body stands on and never cut a wall's corner, so their
// body keeps off the walls: it goes no deeper than the few pixels by which a 38 px body overhangs
// a 32 px cell, and the few it turns early round a wall's end before the contact puts it back.
TEST_F(EnemyLevel, SkeletonsWalkRoundTheWallWithoutClippingIt)
{
    constexpr float overhang = (0.8f * 48.f - tile) / 2.f;
    constexpr float turnSlack = 8.f;
    float deepest = 0.f;
    for (int frames = 0; frames < static_cast<int>(12.f / frame); ++frames) {
        harness.step(1, frame);
        for (const auto& skeleton : {first, second}) {
            if (!inLevel(skeleton))
                continue;
            const sf::FloatRect body = skeleton->getComponent<RectCollisionCP>()->bounds;
            for (const auto& [row, column] : harness.gameplay->builder.blockedCells) {
                const sf::FloatRect wall(static_cast<float>(column * tile), static_cast<float>(row * tile),
                                         static_cast<float>(tile), static_cast<float>(tile));
                sf::FloatRect overlap;
                if (body.intersects(wall, overlap))
                    deepest = std::max(deepest, std::min(overlap.width, overlap.height));
            }
        }
    }
    // Planned from the corner of its picture, with diagonal steps past corners, a skeleton pushed a
    // whole cell deep into the wall's end.
    EXPECT_LE(deepest, overhang + turnSlack);
}

} // namespace
