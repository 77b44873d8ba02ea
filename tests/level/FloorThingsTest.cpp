#include "support/LevelHarness.hpp"

#include "characters/CampaignRun.hpp"
#include "characters/Hit.hpp"
#include "characters/StatsCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "level/CheckpointCP.hpp"
#include "level/ExitCP.hpp"
#include "level/HealthCP.hpp"
#include "level/WordsCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <gtest/gtest.h>

// exit_room.tmj is a small room won by "ExitReached" once one skeleton has fallen: a door to the
// hero's left, a lantern and a flask of health to the right, words on the floor below.
namespace {

constexpr float frame = 1.f / 60.f;
// A player's position is the corner of its 48-pixel box; this puts its middle on a point.
const sf::Vector2f middleToCorner(-24.f, -24.f);

void standOn(LevelHarness& harness, const sf::Vector2f& point)
{
    harness.find("Player")->getComponent<TransformationCP>()->setPosition(point + middleToCorner);
}

void killFirstSkeleton(LevelHarness& harness)
{
    const auto skeleton = harness.find("Spawner")->getComponent<SpawnerCP>()->enemies[0];
    for (int frames = 0; frames < 3 * 60 && skeleton->world() == nullptr; ++frames)
        harness.step(1, frame);
    ASSERT_NE(skeleton->world(), nullptr);
    ASSERT_EQ(skeleton->getComponent<StatsCP>()->takeDamage(Hit{1000, nullptr}), HitOutcome::Killed);
    for (int frames = 0; frames < 5 * 60 && !skeleton->getComponent<StatsCP>()->isDead; ++frames)
        harness.step(1, frame);
    ASSERT_TRUE(skeleton->getComponent<StatsCP>()->isDead);
}

TEST(FloorThings, TheDoorStaysShutUntilTheRuleIsMetThenWalkingInWins)
{
    LevelHarness harness("exit_room.tmj");
    auto door = harness.find("Exit")->getComponent<ExitCP>();
    EXPECT_FALSE(door->isOpen());
    EXPECT_EQ(door->frame(), 0);
    // The corner of the screen counts what opens the door, then says it is open.
    EXPECT_EQ(harness.gameplay->hud.tally(), "FALLEN 0 / 1");
    // A shut door is a picture on the wall: walking into it ends nothing.
    standOn(harness, door->middle());
    harness.step(30, frame);
    EXPECT_EQ(harness.currentScreen(), "Gameplay");

    standOn(harness, door->middle() + sf::Vector2f(200.f, 0.f));
    killFirstSkeleton(harness);
    harness.step(2, frame);
    EXPECT_TRUE(door->isOpen());
    EXPECT_EQ(door->frame(), 1);
    EXPECT_EQ(harness.gameplay->hud.tally(), "THE DOOR IS OPEN");
    EXPECT_EQ(harness.currentScreen(), "Gameplay") << "an open door wins only when a player walks in";

    standOn(harness, door->middle());
    for (int frames = 0; frames < 10 && harness.currentScreen() == "Gameplay"; ++frames)
        harness.step(1, frame);
    EXPECT_EQ(harness.currentScreen(), "Win");
}

TEST(FloorThings, ALanternLightsAtATouchAndTheLevelStartsThereAgain)
{
    CampaignRun::shared().start(0);
    sf::Vector2f place;
    {
        LevelHarness harness("exit_room.tmj");
        auto lantern = harness.find("Checkpoint")->getComponent<CheckpointCP>();
        harness.step(5, frame);
        EXPECT_FALSE(lantern->isLit());
        EXPECT_FALSE(CampaignRun::shared().checkpoint);
        standOn(harness, lantern->middle());
        harness.step(1, frame);
        EXPECT_TRUE(lantern->isLit());
        EXPECT_EQ(lantern->frame(), 1);
        ASSERT_TRUE(CampaignRun::shared().checkpoint);
        place = *CampaignRun::shared().checkpoint;
        EXPECT_EQ(place, lantern->startingPlace());
    }
    // The harness cleaned the process's services; a retry keeps the lantern the campaign knows.
    CampaignRun::shared().checkpoint = place;
    LevelHarness again("exit_room.tmj");
    EXPECT_EQ(again.find("Player")->getComponent<TransformationCP>()->getPosition(), place);
    EXPECT_TRUE(again.find("Checkpoint")->getComponent<CheckpointCP>()->isLit());
    EXPECT_EQ(again.find("Player")->getComponent<StatsCP>()->health,
              again.find("Player")->getComponent<StatsCP>()->maxHealth);
    CampaignRun::shared() = CampaignRun();
}

TEST(FloorThings, AFlaskHealsAHurtHeroNeverAboveTheMostAndAWholeHeroLeavesIt)
{
    struct Case {
        const char* name;
        int missing; // health below the most when the hero reaches the flask
        int healed;  // what the flask gives
        bool taken;
    };
    const Case cases[] = {
        {"badly hurt: the whole flask", 500, 300, true},
        {"nearly whole: up to the most", 100, 100, true},
        {"whole: the flask stays", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness harness("exit_room.tmj");
        auto flask = harness.find("Health")->getComponent<HealthCP>();
        auto stats = harness.find("Player")->getComponent<StatsCP>();
        stats->health = stats->maxHealth - c.missing;
        const int before = stats->health;
        standOn(harness, flask->middle());
        harness.step(1, frame);
        EXPECT_EQ(flask->isTaken(), c.taken);
        EXPECT_EQ(stats->health, before + c.healed);
        EXPECT_LE(stats->health, stats->maxHealth);
        // Taken once: walking over the spot again gives nothing more.
        stats->health = before;
        harness.step(1, frame);
        EXPECT_EQ(stats->health, before + (c.taken ? 0 : c.healed));
    }
}

TEST(FloorThings, WordsNameThePlayersOwnControlsAndShowAsTheHeroComesNear)
{
    EXPECT_EQ(WordsCP::withControls("{dash}: dash, {sword}: swing", false), "SPACE: DASH, LEFT ALT: SWING");
    EXPECT_EQ(WordsCP::withControls("{move}: walk", false), "W A S D: WALK");
    LevelHarness harness("exit_room.tmj");
    auto words = harness.find("Words")->getComponent<WordsCP>();
    EXPECT_EQ(std::string(words->shown().getString()), "SPACE: DASH");
    standOn(harness, sf::Vector2f(900.f, 160.f));
    harness.step(1, frame);
    std::vector<const sf::Drawable*> drawn;
    words->appendOverlays(drawn);
    EXPECT_TRUE(drawn.empty()) << "far away, the floor is bare";
    standOn(harness, sf::Vector2f(182.f, 220.f));
    harness.step(1, frame);
    words->appendOverlays(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(words->shown().getFillColor().a, 255);
}

} // namespace
