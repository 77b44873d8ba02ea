/*
 * Runs the gameplay state's frame loop through a LevelHarness that loads empty_room.tmj, adds
 * objects straight into level.world and advances one frame per step(). Test components write their
 * ids into a Journal owned by the fixture, so the journal shows the order in which updates and
 * draws ran. GameplayState::renderList() is static, so tests that read it rely on each level
 * filling it and emptying it again.
 */
#include "characters/Kinds.hpp"
#include "support/LevelHarness.hpp"

#include "boss/ScreenShakeCP.hpp"
#include "core/GameStateManager.hpp"
#include "core/Joystick.hpp"
#include "enemies/WayFinderCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"
#include "objects/RenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

namespace {

using Journal = std::vector<std::string>;

// Notes every update of its own in a shared journal.
class JournalCP : public Component {
public:
    // Holds the log by reference, so the log has to outlive every object this component is added
    // to.
    JournalCP(std::weak_ptr<GameObject> owner, std::string id, Journal& log)
        : Component(std::move(owner), std::move(id)), journal(log)
    {
    }
    void init() override {}
    // One entry per update, so the journal's order is the order in which the level updated its
    // components.
    void update(float) override { journal.push_back(id); }
    Journal& journal;
};

// Releases one more object into the level on its first update, as a spawner does.
class ReleasingCP : public Component {
public:
    ReleasingCP(std::weak_ptr<GameObject> owner, GameplayState& gameplay, Journal& log)
        : Component(std::move(owner), "ReleasingCP"), level(gameplay), journal(log)
    {
    }
    void init() override {}
    // Logs itself on every frame but adds the new object only on the first; the released flag
    // keeps later steps from adding a second Late object.
    void update(float) override
    {
        journal.push_back(id);
        if (released)
            return;
        released = true;
        auto late = std::make_shared<GameObject>("Late");
        late->addComponent(std::make_shared<JournalCP>(late, "Late.update", journal));
        // Added while the level is still walking its list; the first test expects this object's
        // update to wait until the next frame.
        level.world.add(late);
    }
    GameplayState& level;
    Journal& journal;
    bool released = false;
};

// Draws nothing but says when it was asked to.
class JournalRenderCP : public RenderCP {
public:
    JournalRenderCP(int layer, std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<sf::RenderWindow> window,
                    Journal& log)
        : RenderCP(layer, std::move(owner), std::move(id), std::move(window)), journal(log)
    {
    }
    void init() override {}
    void update(float) override {}
    // Logs instead of drawing, so the journal shows the order in which the level called draw.
    void draw() override { journal.push_back(id); }
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }
    Journal& journal;
};

class GameplayStateTest : public ::testing::Test {
protected:
    // A tag of 0 gives the object no kinds; it joins the world at once, and the returned pointer
    // lets the test attach components afterwards.
    std::shared_ptr<GameObject> add(const std::string& id, GameObject::Tag kinds = 0)
    {
        auto object = std::make_shared<GameObject>(id, kinds);
        level.world.add(object);
        return object;
    }
    // Calls init here rather than waiting for the level, so the position is in place before the
    // first step.
    std::shared_ptr<TransformationCP> placeAt(const std::shared_ptr<GameObject>& object, sf::Vector2f position)
    {
        auto transformation = std::make_shared<TransformationCP>(position, object, "TransformationCP");
        object->addComponent(transformation);
        transformation->init();
        return transformation;
    }
    // Sets isDead directly instead of dealing damage, so the level sees the character already dead
    // on its next step.
    std::shared_ptr<StatsCP> giveStats(const std::shared_ptr<GameObject>& object, bool dead)
    {
        auto stats = std::make_shared<StatsCP>(object, "StatsCP", 10, 1, "Test");
        object->addComponent(stats);
        stats->isDead = dead;
        return stats;
    }
    std::vector<std::string> ids() const
    {
        std::vector<std::string> result;
        for (const auto& object : level.world.list())
            result.push_back(object->getId());
        return result;
    }

    // The level reference is bound from the harness, which is why harness is declared first:
    // members are initialised in declaration order.
    LevelHarness harness{"empty_room.tmj"};
    GameplayState& level = harness.level();
    Journal journal;
};

// First step: four entries, with Late added but not yet updated. Second step: the same four, then
// Late.update, since Late was appended after Last in the world list.
TEST_F(GameplayStateTest, ComponentsRunInListOrderAndReleasedObjectsWaitAFrame)
{
    auto first = add("First");
    first->addComponent(std::make_shared<JournalCP>(first, "First.a", journal));
    first->addComponent(std::make_shared<JournalCP>(first, "First.b", journal));
    auto spawner = add("Spawner");
    spawner->addComponent(std::make_shared<ReleasingCP>(spawner, level, journal));
    auto last = add("Last");
    last->addComponent(std::make_shared<JournalCP>(last, "Last.a", journal));

    harness.step();
    EXPECT_EQ(journal, (Journal{"First.a", "First.b", "ReleasingCP", "Last.a"}));
    journal.clear();
    harness.step();
    EXPECT_EQ(journal, (Journal{"First.a", "First.b", "ReleasingCP", "Last.a", "Late.update"}));
}

TEST_F(GameplayStateTest, DeadCharactersLeaveTheLevelBeforeTheirUpdate)
{
    struct Entry {
        const char* id;
        bool hasStats;
        bool dead;
        bool kept;
    };
    // Kept is true exactly where dead is false; dead characters are dropped before any of their
    // components update or draw.
    const Entry entries[] = {
        {"Skeleton1", true, true, false}, {"Skeleton2", true, false, true}, {"BoundaryWall", false, false, true},
        {"Spawner1", false, false, true}, {"Skeleton3", true, true, false}, {"PlayerStub", false, false, true},
        {"BossStub", false, false, true},
    };
    // The world list begins with the map object, which has no JournalCP and so never appears among
    // the expected updates.
    std::vector<std::string> kept = {"Map"};
    Journal expectedUpdates;
    for (const auto& e : entries) {
        auto object = add(e.id);
        if (e.hasStats)
            giveStats(object, e.dead);
        object->addComponent(std::make_shared<JournalCP>(object, e.id, journal));
        object->addComponent(std::make_shared<JournalRenderCP>(1, object, e.id, level.window, journal));
        if (e.kept) {
            kept.push_back(e.id);
            expectedUpdates.push_back(e.id);
        }
    }
    harness.step();
    EXPECT_EQ(ids(), kept);
    EXPECT_EQ(journal, expectedUpdates);
    // The map's one layer plus one renderer per kept character.
    EXPECT_EQ(GameplayState::renderList().size(), kept.size());
    EXPECT_EQ(harness.currentScreen(), "Gameplay");
}

TEST_F(GameplayStateTest, DeathOfThePlayerOrTheBossEndsTheLevel)
{
    struct Case {
        bool playerDead;
        bool bossDead;
        std::vector<std::string> screens;
        const char* current;
    };
    // With both dead the player's death wins: only the lose screen is entered.
    const Case cases[] = {
        {true, false, {"Loose.init"}, "Loose"},
        {false, true, {"Win.init"}, "Win"},
        {true, true, {"Loose.init"}, "Loose"},
        {false, false, {}, "Gameplay"},
    };
    for (const auto& c : cases) {
        // Back to a fresh level after the previous case's switch.
        GameStateManager::instance().setCurrent(harness.window, "Gameplay");
        // Cleared after the switch back, so the log holds only what this case's step caused.
        harness.screenLog.clear();
        auto player = add("Player1", Kinds::player());
        placeAt(player, {100.f, 100.f});
        giveStats(player, c.playerDead);
        auto boss = add("Boss1", Kinds::boss());
        giveStats(boss, c.bossDead);

        harness.step();
        EXPECT_EQ(harness.screenLog, c.screens) << c.current;
        EXPECT_EQ(harness.currentScreen(), c.current);
        // Leaving the level empties the world and the render list and puts the window back on the
        // default view.
        if (harness.currentScreen() != "Gameplay") {
            EXPECT_TRUE(level.world.list().empty());
            EXPECT_TRUE(GameplayState::renderList().empty());
            EXPECT_EQ(harness.window.getView().getCenter(), level.defaultView.getCenter());
        }
        // Keeps this case's characters out of the level when the next case runs.
        level.world.clear();
    }
}

TEST_F(GameplayStateTest, CameraCentresOnTheLastPlayerAndShowsTwoThirdsOfTheWindow)
{
    // A world larger than the view, so that the camera is free to follow the player.
    level.builder.mapArea = sf::FloatRect(-2000.f, -2000.f, 4000.f, 4000.f);
    // PlayerWithoutBody has no transformation and is passed over; the last player with one,
    // Player2 at (400, 300), is what the camera centres on.
    placeAt(add("Player1", Kinds::player()), {100.f, 50.f});
    add("PlayerWithoutBody", Kinds::player());
    placeAt(add("Player2", Kinds::player()), {400.f, 300.f});
    harness.step();
    EXPECT_EQ(level.camera.getCenter(), sf::Vector2f(400.f, 300.f));
    EXPECT_EQ(level.camera.getSize(), sf::Vector2f(1280.f, 720.f));
    EXPECT_EQ(harness.window.getView().getCenter(), sf::Vector2f(400.f, 300.f));
}

// Bosses stand on both sides of the skeletons in the world list: the earlier one gets the player's
// position (300, 200) as its view centre, and the later one is expected to keep its view because
// the scan stops once four skeletons are heard.
TEST_F(GameplayStateTest, PathFindingHearsOfFourSkeletonsAndTheScanStopsThere)
{
    level.builder.mapArea = sf::FloatRect(-2000.f, -2000.f, 4000.f, 4000.f);
    placeAt(add("Player1", Kinds::player()), {300.f, 200.f});
    const WayFinderCP::Grid grid(8, std::vector<int>(8, 0));
    auto addBoss = [&](const std::string& id) {
        auto boss = add(id, Kinds::boss());
        auto shake = std::make_shared<ScreenShakeCP>(nullptr, boss, "BossShakeCP", level.window);
        boss->addComponent(shake);
        return shake;
    };
    auto bossBefore = addBoss("Boss1");
    std::vector<std::shared_ptr<WayFinderCP>> finders;
    for (int i = 0; i < 5; ++i) {
        auto skeleton = add("Skeleton" + std::to_string(i), Kinds::skeleton() | Kinds::enemy());
        // Cells (column, row) = (i, 1), placed mid-cell.
        placeAt(skeleton, {32.f * static_cast<float>(i) + 5.f, 40.f});
        // With origin (0, 0) and 32-pixel cells, skeleton 2 at (69, 40) lands in column 69 / 32 =
        // 2.2, so 2, and row 40 / 32 = 1.25, so 1.
        auto finder = std::make_shared<WayFinderCP>(skeleton, "WayFinderCP", grid, std::vector<std::pair<int, int>>{},
                                                    sf::Vector2f(0.f, 0.f), 32);
        skeleton->addComponent(finder);
        finders.push_back(finder);
    }
    auto bossAfter = addBoss("Boss2");
    // Read before the step, so the check below compares against the boss's own starting centre.
    const sf::Vector2f untouched = bossAfter->baseView.getCenter();

    harness.step();
    // Each hears the others among the first four; the fifth hears all four.
    EXPECT_EQ(finders[0]->occupiedCells, (std::vector<WayFinderCP::Cell>{{1, 1}, {2, 1}, {3, 1}}));
    // Each finder lists the other skeletons' cells but never its own, in the order the skeletons
    // were added.
    EXPECT_EQ(finders[4]->occupiedCells, (std::vector<WayFinderCP::Cell>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(bossBefore->baseView.getCenter(), sf::Vector2f(300.f, 200.f));
    EXPECT_EQ(bossAfter->baseView.getCenter(), untouched);
}

TEST_F(GameplayStateTest, DrawGoesUpTheLayers)
{
    auto object = add("Pictures");
    // Added out of order, so only sorting by layer can give the ascending draw order checked
    // below.
    for (int layer : {3, 0, 2, -1})
        object->addComponent(
            std::make_shared<JournalRenderCP>(layer, object, "layer" + std::to_string(layer), level.window, journal));
    harness.step();
    level.draw();
    EXPECT_EQ(journal, (Journal{"layer-1", "layer0", "layer2", "layer3"}));
    // The map's own layer is in the list too, between -1 and 2.
    const auto& list = GameplayState::renderList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1]->getId(), "Layer0");
}

TEST_F(GameplayStateTest, ExitThrowsTheLevelAway)
{
    add("Skeleton1", Kinds::skeleton() | Kinds::enemy());
    // Stepping first fills the render list, the map's layer at least, so the emptiness checked
    // after exit() comes from exit.
    harness.step();
    ASSERT_FALSE(GameplayState::renderList().empty());
    level.exit();
    EXPECT_TRUE(level.world.list().empty());
    EXPECT_TRUE(GameplayState::renderList().empty());
}

// The scripted pad lives as long as the harness: inside the scope pad 0 is connected and holds
// pressed buttons; once the harness is destroyed the pad is gone, no state is current and the
// render list is empty.
TEST(LevelHarness, GamepadLevelGetsAScriptedPadThatLeavesWithTheHarness)
{
    {
        LevelHarness::Options options = LevelHarness::fixture("empty_room.tmj");
        options.useGamepad = true;
        LevelHarness harness(options);
        ASSERT_NE(harness.joystick, nullptr);
        EXPECT_TRUE(Joystick::isConnected(0));
        harness.joystick->press(0, PadButton::West);
        EXPECT_TRUE(Joystick::isButtonPressed(0, PadButton::West));
    }
    EXPECT_FALSE(Joystick::isConnected(0));
    EXPECT_EQ(GameStateManager::instance().getCurrent(), nullptr);
    EXPECT_TRUE(GameplayState::renderList().empty());
}

} // namespace
