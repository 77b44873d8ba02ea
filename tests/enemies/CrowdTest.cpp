#include "support/LevelHarness.hpp"

#include "enemies/EnemyAttackCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"
#include "characters/Kinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

// crowd_room.tmj: a 20 x 14 room of 32 px tiles, the hero (health 100000) standing in the middle
// at (304, 208), a grave straight above it, one straight below and one in the top left corner,
// each keeping two skeletons up; so skeletons come at the hero from above and below.
// corridor_column.tmj: a corridor one cell wide running up and down, the hero in it and a grave
// at its top end.
namespace {

constexpr float tick = 1.f / 60.f;
// Beside the hero: level with it within this many pixels, and at least this far to one side.
constexpr float levelPixels = 12.f;
constexpr float asidePixels = 24.f;

struct Watch {
    int ticks = 0;
    int mostAttackers = 0;
    int windUps = 0;
    // The most weapons raised at the hero in one tick.
    int mostRaised = 0;
    // Wind-ups and stands at reach from above or below the hero.
    std::vector<std::string> notBeside;
    std::set<int> sides;
};

sf::Vector2f positionOf(const GameObject& object) { return object.findComponent<TransformationCP>()->getPosition(); }

// The hero's crowd for `seconds`, each tick: how many hold a token, and where every skeleton
// stands when it starts a wind-up and while it stands at its reach. A pacing hero walks right and
// left by turns, a second and a half each way, into the skeletons beside it.
Watch watchTheCrowd(const std::string& map, float seconds, bool paces)
{
    LevelHarness harness(map);
    const auto hero = harness.find("Player");
    const World& world = harness.gameplay->world;
    std::set<const GameObject*> windingUp;
    Watch watch;
    constexpr int paceTicks = 90;
    for (; watch.ticks < static_cast<int>(seconds / tick); ++watch.ticks) {
        if (paces && watch.ticks % paceTicks == 0) {
            const bool right = watch.ticks / paceTicks % 2 == 0;
            harness.release(right ? sf::Keyboard::A : sf::Keyboard::D);
            harness.press(right ? sf::Keyboard::D : sf::Keyboard::A);
        }
        harness.step(1, tick);
        watch.mostAttackers = std::max(watch.mostAttackers, EnemyAttackCP::attackersOn(world, *hero));
        int raised = 0;
        world.forEach(Kinds::enemy(), [&](const GameObject& skeleton) {
            const auto* attack = skeleton.findComponent<EnemyAttackCP>();
            if (!attack)
                return;
            const sf::Vector2f offset = positionOf(skeleton) - positionOf(*hero);
            const bool beside = std::fabs(offset.y) <= levelPixels && std::fabs(offset.x) >= asidePixels;
            raised += attack->windingUp ? 1 : 0;
            const bool starts = attack->windingUp && windingUp.insert(&skeleton).second;
            if (!attack->windingUp)
                windingUp.erase(&skeleton);
            if (starts) {
                ++watch.windUps;
                watch.sides.insert(offset.x > 0.f ? 1 : -1);
            }
            const bool standsAtReach = attack->holdsToken() && attack->holdingAtReach;
            if ((starts || standsAtReach) && !beside)
                watch.notBeside.push_back(skeleton.getId() + (starts ? " wound up" : " stood") + " at (" +
                                          std::to_string(offset.x) + ", " + std::to_string(offset.y) +
                                          ") from the hero, tick " + std::to_string(watch.ticks));
        });
        watch.mostRaised = std::max(watch.mostRaised, raised);
    }
    return watch;
}

// Skeletons coming from above and below go round to the hero's sides, where its sword swings, and
// wind up only from there, never from inside the hero's picture; never more than two at once, and
// the two strike in turn: one weapon raised at a time, so the hero can answer each glint.
TEST(Crowd, TheTwoAttackersStandBesideTheHeroLevelWithIt)
{
    for (const bool paces : {false, true}) {
        SCOPED_TRACE(paces ? "the hero paces" : "the hero stands");
        const Watch watch = watchTheCrowd("crowd_room.tmj", 40.f, paces);
        EXPECT_EQ(watch.mostAttackers, EnemyAttackCP::attackTokens);
        EXPECT_GE(watch.windUps, 10);
        EXPECT_EQ(watch.mostRaised, 1) << "the two holders strike in turn";
        EXPECT_EQ(watch.sides, (std::set<int>{-1, 1})) << "both sides of the hero are used";
        EXPECT_TRUE(watch.notBeside.empty())
            << watch.notBeside.size() << " times, the first: " << watch.notBeside.front();
    }
}

// Where walls leave the hero no side, the skeleton still comes and strikes, from above.
TEST(Crowd, InACorridorWithNoSideASkeletonStrikesFromWhereItCan)
{
    LevelHarness harness("corridor_column.tmj");
    const World& world = harness.gameplay->world;
    bool struck = false;
    for (int ticks = 0; ticks < 20 * 60 && !struck; ++ticks) {
        harness.step(1, tick);
        world.forEach(Kinds::enemy(), [&](const GameObject& skeleton) {
            const auto* attack = skeleton.findComponent<EnemyAttackCP>();
            struck = struck || (attack && attack->attacking);
            if (attack && attack->holdsToken()) {
                EXPECT_FALSE(attack->strikingPlace()) << "no side of the corridor is open";
            }
        });
    }
    EXPECT_TRUE(struck);
}

} // namespace
