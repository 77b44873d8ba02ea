#include "support/ErrCapture.hpp"
#include "support/LevelHarness.hpp"

#include "characters/Hit.hpp"
#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "level/LevelEndRule.hpp"
#include "map/TiledMap.hpp"
#include "objects/GameObject.hpp"

#include <gtest/gtest.h>

#include <string>

// How a level ends is the map's to say. enemy_chase.tmj names no rule, so its level ends as the
// shipped one does, with the boss; enemies_defeated.tmj is the same room whose map property
// "LevelEnd" is "EnemiesDefeated" with "EnemiesToDefeat" 1: the first skeleton's death wins it.
namespace {

constexpr float frame = 1.f / 60.f;

TEST(LevelEnd, TheMapsRuleDecidesWhatWinsTheLevel)
{
    struct Case {
        const char* map;
        const char* screenAfterTheSkeletonFalls;
        const char* tally; // what the screen's corner counts before
    };
    const Case cases[] = {
        {"enemy_chase.tmj", "Gameplay", ""},
        {"enemies_defeated.tmj", "Win", "FALLEN 0 / 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        LevelHarness harness(c.map);
        const auto skeleton = harness.find("Spawner")->getComponent<SpawnerCP>()->enemies[0];
        const auto inLevel = [&] { return skeleton->world() != nullptr && harness.currentScreen() == "Gameplay"; };
        for (int frames = 0; frames < 3 * 60 && !inLevel(); ++frames)
            harness.step(1, frame);
        ASSERT_TRUE(inLevel());
        EXPECT_EQ(harness.gameplay->hud.tally(), c.tally);
        ASSERT_EQ(skeleton->getComponent<StatsCP>()->takeDamage(Hit{1000, nullptr}), HitOutcome::Killed);
        // The death plays out, then the level hears of it in the next tick, and the end screen
        // comes after that tick.
        for (int frames = 0; frames < 5 * 60 && !skeleton->getComponent<StatsCP>()->isDead; ++frames)
            harness.step(1, frame);
        ASSERT_TRUE(skeleton->getComponent<StatsCP>()->isDead);
        EXPECT_EQ(harness.currentScreen(), "Gameplay");
        harness.step(1, frame);
        EXPECT_EQ(harness.currentScreen(), c.screenAfterTheSkeletonFalls);
        if (harness.currentScreen() == "Win")
            EXPECT_EQ(harness.screenLog, (std::vector<std::string>{"Win.init"}));
    }
}

TEST(LevelEnd, AnUnknownRuleIsReportedAndTheBossDecides)
{
    tiled::TiledMap map;
    tiled::Property named;
    named.name = "LevelEnd";
    named.stringValue = "HoldOutForAMinute";
    map.properties.list.push_back(named);
    ErrCapture err;
    const auto rule = LevelEndRule::of(map);
    EXPECT_EQ(err.count("\"HoldOutForAMinute\""), 1);
    EXPECT_EQ(rule->outcome(), LevelEndRule::Outcome::Playing);
    const GameObject skeleton("Skeleton1", Kinds::skeleton() | Kinds::enemy());
    const GameObject hero("Player1", Kinds::player());
    // A blow or a touch is not a death: the level plays on.
    rule->hear({WorldEvent::Type::CharacterHurt, &hero, &skeleton, 30});
    rule->hear({WorldEvent::Type::PlayerTouched, &hero, &skeleton});
    EXPECT_EQ(rule->outcome(), LevelEndRule::Outcome::Playing);
    rule->hear({WorldEvent::Type::CharacterDied, &skeleton});
    EXPECT_EQ(rule->outcome(), LevelEndRule::Outcome::Playing);
    const GameObject boss("Boss1", Kinds::boss());
    rule->hear({WorldEvent::Type::CharacterDied, &boss});
    EXPECT_EQ(rule->outcome(), LevelEndRule::Outcome::Won);
}

} // namespace
