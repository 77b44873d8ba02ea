// The player in a real level: a 24 x 12 floor, the hero at (160, 176) with a 48 x 48 box, speed
// 200, animation speed 10, sword range 1000, and a trigger wall from x = 480 to 512.
#include "support/LevelHarness.hpp"

#include "core/AssetManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/ControlsUI.hpp"
#include "player/DashCP.hpp"
#include "player/DecisionHandlerCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "player/InputCP.hpp"
#include "core/Joystick.hpp"
#include "characters/GameSettings.hpp"
#include "player/MovementInputWASDCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/StatusEffectCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A power of two: timers land exactly on their thresholds, so the frame of every phase is known.
constexpr float dt = 1.f / 64.f;
constexpr float baseSpeed = 200.f;
constexpr float startX = 160.f;
constexpr float startY = 176.f;
constexpr float boxSize = 48.f;
constexpr float wallLeft = 480.f;
const char* const fixtureMap = "player_walls.tmj";

using Key = sf::Keyboard::Key;
using Row = Player_Animationtype;

int rowOf(Row row) { return static_cast<int>(row); }

LevelHarness::Options gamepadLevel()
{
    auto options = LevelHarness::fixture(fixtureMap);
    options.useGamepad = true;
    return options;
}

// Handles on the pieces of the level's player that the tests read.
struct Player {
    explicit Player(const LevelHarness& level)
        : object(level.find("Player")), transformation(object->getComponent<TransformationCP>()),
          animation(object->getComponent<PlayerAnimationCP>()), body(object->getComponent<RigidBodyCP>()),
          stats(object->getComponent<StatsCP>())
    {
    }
    sf::Vector2f position() const { return transformation->getPosition(); }
    int column() const
    {
        const sf::IntRect cell = animation->getSprite()->getTextureRect();
        return cell.left / cell.width;
    }

    std::shared_ptr<GameObject> object;
    std::shared_ptr<TransformationCP> transformation;
    std::shared_ptr<PlayerAnimationCP> animation;
    std::shared_ptr<RigidBodyCP> body;
    std::shared_ptr<StatsCP> stats;
};

// Every row of the sheets, so that the level can play a hurt or a dying target on.
const std::vector<int> skeletonRows{11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};
const std::vector<int> bossRows{4, 4, 4, 6, 6, 6, 4, 8};

// A skeleton standing still, not yet in the level's world: the sword strikes it once it is put there.
std::shared_ptr<GameObject> makeTarget(const sf::Vector2f& position)
{
    static const sf::Texture blank;
    auto target = makeNamedObject("Skeleton9");
    target->addComponent(std::make_shared<TransformationCP>(position, target, "EnemyTransformationCP"));
    target->addComponent(std::make_shared<EnemyAnimationCP>(target, "EnemySpriteCP", blank, skeletonRows, 10.f, 0));
    target->addComponent(std::make_shared<StatsCP>(target, "EnemyStatsCP", 100, 25, "Enemy"));
    for (const auto& component : target->getAllComponents())
        component->init();
    return target;
}

// The boss as the sword sees it: a place, stats and a boss animation.
std::shared_ptr<GameObject> makeBoss(const sf::Vector2f& position, int health)
{
    static const sf::Texture blank;
    auto boss = makeNamedObject("Boss1");
    boss->addComponent(std::make_shared<TransformationCP>(position, boss, "BossTransformationCP"));
    boss->addComponent(std::make_shared<BossAnimationCP>(boss, "BossSpriteCP", blank, bossRows, 4.f, 0));
    boss->addComponent(std::make_shared<StatsCP>(boss, "BossStatsCP", health, 25, "Boss"));
    for (const auto& component : boss->getAllComponents())
        component->init();
    return boss;
}

} // namespace

TEST(PlayerLevel, AssemblesThirteenComponentsInOrderWithOrWithoutAPad)
{
    const std::vector<std::string> expected = {"MovementInputCP",   "DashCP",
                                               "PlayerAttackCP",    "PlayerTransformationCP",
                                               "PlayerSpriteCP",    "PlayerCollisionCP",
                                               "PlayerRigidBodyCP", "PlayerRenderCP",
                                               "ControlsUI",        "PlayerDecisionHandlerCP",
                                               "PlayerStatsCP",     "StatusEffectCP",
                                               "RumbleCP"};
    for (const bool padPlugged : {false, true}) {
        SCOPED_TRACE(padPlugged ? "pad plugged in" : "no pad");
        auto options = LevelHarness::fixture(fixtureMap);
        options.useGamepad = padPlugged;
        LevelHarness level(options);
        auto player = level.find("Player");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->getId(), "Player1");
        EXPECT_EQ(level.level().world.list().front(), player);

        std::vector<std::string> ids;
        for (const auto& component : player->getAllComponents())
            ids.push_back(component->getId());
        EXPECT_EQ(ids, expected);
        EXPECT_TRUE(player->hasComponent<MovementInputWASDCP>());
        EXPECT_TRUE(player->hasComponent<DashCP<ActionTrigger>>());
        EXPECT_TRUE(player->hasComponent<PlayerAttackCP<ActionTrigger>>());

        const auto collider = player->getComponent<RectCollisionCP>();
        EXPECT_EQ(collider->size, sf::Vector2f(boxSize, boxSize));
        EXPECT_TRUE(collider->solid);
        EXPECT_TRUE(player->hasComponent<RigidBodyCP>());
        EXPECT_EQ(player->getComponent<SpriteRenderCP>()->getLayer(), 3);
        EXPECT_EQ(player->getComponent<StatsCP>()->health, 100);
    }
}

TEST(PlayerLevel, KeysPickTheFirstMatchingRow)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Key>> frames; // keys held in each frame, in order
        sf::Vector2f direction;
        float speed;
        Row row;
    };
    const float d = 0.75f;
    const Case cases[] = {
        {"D", {{Key::D}}, {1.f, 0.f}, baseSpeed, Row::RunRight},
        {"A", {{Key::A}}, {-1.f, 0.f}, baseSpeed, Row::RunLeft},
        {"W and S move up", {{Key::W, Key::S}}, {0.f, -1.f}, baseSpeed, Row::IdleRight},
        {"A and D move left", {{Key::A, Key::D}}, {-1.f, 0.f}, baseSpeed, Row::RunLeft},
        {"W, A and D move up-right", {{Key::W, Key::A, Key::D}}, {d, -d}, baseSpeed, Row::RunRight},
        {"S and A", {{Key::S, Key::A}}, {-d, d}, baseSpeed, Row::RunLeft},
        {"S after A keeps running left", {{Key::A}, {Key::S}}, {0.f, 1.f}, baseSpeed, Row::RunLeft},
        {"nothing after A stands facing left", {{Key::A}, {}}, {-1.f, 0.f}, 0.f, Row::IdleLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(fixtureMap);
        Player player(level);
        for (const auto& held : c.frames) {
            for (Key key : {Key::W, Key::A, Key::S, Key::D})
                level.release(key);
            for (Key key : held)
                level.press(key);
            level.step(1, dt);
        }
        EXPECT_EQ(player.transformation->getDirection(), c.direction);
        EXPECT_EQ(player.transformation->getSpeed(), c.speed);
        EXPECT_EQ(player.animation->animationType, rowOf(c.row));

        // The transformation moves by the speed set in the frame before.
        const sf::Vector2f before = player.position();
        level.step(1, dt);
        EXPECT_EQ(player.position(), before + c.speed * dt * c.direction);
    }
}

TEST(PlayerLevel, WhileDisabledTheLastMovementIsReplayedAtTheCurrentBaseSpeed)
{
    struct Case {
        const char* name;
        std::vector<Key> heldBefore;
        sf::Vector2f direction;
        float speed;
        Row row;
    };
    const Case cases[] = {
        {"running right", {Key::D}, {1.f, 0.f}, 300.f, Row::RunRight},
        {"standing", {}, {0.f, 0.f}, 0.f, Row::IdleRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(fixtureMap);
        Player player(level);
        auto input = player.object->getComponent<InputCP>();
        for (Key key : c.heldBefore)
            level.press(key);
        level.step(1, dt);

        EXPECT_TRUE(input->toggleDisabled());
        for (Key key : c.heldBefore)
            level.release(key);
        level.press(Key::A);
        player.transformation->setBaseSpeed(300.f);
        level.step(3, dt);
        EXPECT_EQ(player.transformation->getDirection(), c.direction);
        EXPECT_EQ(player.transformation->getSpeed(), c.speed);
        EXPECT_EQ(player.animation->animationType, rowOf(c.row));

        // A second flip gives control back.
        EXPECT_FALSE(input->toggleDisabled());
        level.step(1, dt);
        EXPECT_EQ(player.transformation->getDirection(), sf::Vector2f(-1.f, 0.f));
        EXPECT_EQ(player.transformation->getSpeed(), 300.f);
    }
}

TEST(PlayerLevel, HoldingDMovesRightAtBaseSpeed)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    level.press(Key::D);
    // The key moves the player in the very update that reads it.
    level.step(64, dt);
    EXPECT_EQ(player.position(), sf::Vector2f(startX + baseSpeed, startY));
}

TEST(PlayerLevel, WalkingIntoTheWallPutsThePlayerBackAndStopsIt)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    const auto wall = level.find("Boundary");
    ASSERT_TRUE(wall);
    const sf::Vector2f wallPosition = wall->getComponent<TransformationCP>()->getPosition();

    level.press(Key::D);
    int stops = 0;
    float previousX = player.position().x;
    for (int frame = 0; frame < 3 * 64; ++frame) {
        level.step(1, dt);
        const float x = player.position().x;
        EXPECT_LE(x + boxSize, wallLeft) << "frame " << frame;
        // Put back to where the tick found it: no step into the wall, and none back from it.
        EXPECT_GE(x, previousX) << "frame " << frame;
        if (x == previousX) {
            ++stops;
            EXPECT_EQ(player.transformation->getSpeed(), 0.f) << "frame " << frame;
            EXPECT_EQ(player.body->position, player.position());
        }
        previousX = x;
    }
    EXPECT_GT(stops, 0);
    EXPECT_GT(player.position().x + boxSize, wallLeft - 6 * baseSpeed * dt);
    EXPECT_EQ(wall->getComponent<TransformationCP>()->getPosition(), wallPosition);
}

// Against a wall at a slant the hero slides along it instead of sticking: the wall takes the
// part of the move that goes into it, the rest goes on.
TEST(PlayerLevel, WalkingIntoTheWallAtASlantSlidesAlongIt)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    level.press(Key::D);
    while (player.position().x + boxSize < wallLeft - 2.f)
        level.step(1, dt);
    level.step(4, dt);
    const sf::Vector2f atTheWall = player.position();
    level.press(Key::S);
    level.step(32, dt);
    EXPECT_LE(player.position().x + boxSize, wallLeft);
    EXPECT_GT(player.position().x + boxSize, wallLeft - baseSpeed * dt);
    // Half a second at the diagonal's share of the speed, less the ticks the wall stopped it.
    EXPECT_GT(player.position().y - atTheWall.y, 0.5f * baseSpeed * 0.5f);
}

TEST(PlayerLevel, AFrameHitchWhileDashingIntoTheWallLeavesThePlayerOnItsSide)
{
    for (const float hitch : {0.25f, 1.f, 5.f}) {
        SCOPED_TRACE(hitch);
        LevelHarness level(fixtureMap);
        Player player(level);
        level.press(Key::D);
        while (player.position().x + boxSize < wallLeft - 40.f)
            level.step(1, dt);
        level.press(Key::Space);
        level.step(1, dt);
        // The game runs a hitch as ticks, a quarter of a second of them at most.
        level.frame(hitch);
        EXPECT_LE(player.position().x + boxSize, wallLeft);
        level.step(10, dt);
        level.frame(hitch);
        level.step(60, dt);
        EXPECT_LE(player.position().x + boxSize, wallLeft);
        EXPECT_GT(player.position().x + boxSize, wallLeft - 6 * 3 * baseSpeed / 30.f);
    }
}

TEST(PlayerLevel, SpaceDashesAtThreeTimesTheSpeedForAboutThreeTenthsOfASecond)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    level.press(Key::D);
    level.step(1, dt);

    // Frame k counts updates from the one that saw Space; the dash timers read k * dt.
    struct Expect {
        int frame;
        float speed;
        bool invulnerable;
        Row row;
    };
    const Expect timeline[] = {
        {0, baseSpeed, true, Row::DashRight},       // the movement input ran before the dash
        {1, 3 * baseSpeed, true, Row::DashRight},   // replayed at the tripled base speed
        {15, 3 * baseSpeed, true, Row::DashRight},  // 0.234 s: not yet over
        {16, 3 * baseSpeed, false, Row::DashRight}, // 0.25 s: invulnerability over
        {19, 3 * baseSpeed, false, Row::DashRight}, // 0.297 s
        {20, 3 * baseSpeed, false, Row::RunRight},  // 0.3125 s: row, control and base speed back
        {21, baseSpeed, false, Row::RunRight},
    };
    level.press(Key::Space);
    int done = -1;
    for (const auto& expect : timeline) {
        level.step(expect.frame - done, dt);
        done = expect.frame;
        SCOPED_TRACE(expect.frame);
        EXPECT_EQ(player.transformation->getSpeed(), expect.speed);
        EXPECT_EQ(player.stats->invulnerable, expect.invulnerable);
        EXPECT_EQ(player.animation->animationType, rowOf(expect.row));
    }
}

TEST(PlayerLevel, SecondSpaceDashesOnlyAfterTheCooldown)
{
    struct Case {
        int frame; // frames after the first press
        bool dashesAgain;
    };
    const Case cases[] = {{26, false}, {32, false}, {33, true}, {39, true}}; // 0.41 s, 0.5 s, 0.52 s, 0.61 s
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        LevelHarness level(fixtureMap);
        Player player(level);
        level.press(Key::Space);
        level.step(c.frame, dt);
        level.press(Key::Space);
        level.step(1, dt);
        EXPECT_EQ(player.stats->invulnerable, c.dashesAgain);
    }
}

TEST(PlayerLevel, DashFromStandstillStaysPutButTurnsInvulnerable)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    level.press(Key::Space);
    level.step(1, dt);
    EXPECT_TRUE(player.stats->invulnerable);
    EXPECT_EQ(player.animation->animationType, rowOf(Row::DashRight));
    level.step(30, dt);
    EXPECT_EQ(player.position(), sf::Vector2f(startX, startY));
}

TEST(PlayerLevel, SwingFreezesThePlayerForTwoTenthsOfASecond)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    level.press(Key::D);
    level.step(1, dt);
    level.press(Key::LAlt);
    level.step(1, dt);
    const sf::Vector2f planted = player.position();
    EXPECT_EQ(player.animation->animationType, rowOf(Row::AttackRight));
    level.step(12, dt); // swing timer 0.1875 s in the last of these
    EXPECT_EQ(player.position(), planted);
    EXPECT_EQ(player.transformation->getSpeed(), 0.f);
    level.step(1, dt); // 0.203 s: control is back
    EXPECT_EQ(player.transformation->getSpeed(), baseSpeed);
    level.step(1, dt);
    EXPECT_GT(player.position().x, planted.x);
}

// A blow that lands on the boss holds the whole level still for three ticks (the hero's swing
// with it); a swing at the air or at a skeleton does not, and a key pressed meanwhile ends the
// hold at once.
TEST(PlayerLevel, ABlowOnTheBossHoldsTheLevelForThreeTicksUnlessAKeyIsPressed)
{
    enum class Target { None, Skeleton, Boss };
    struct Case {
        const char* what;
        Target target;
        bool pressDuringHold;
        int extraTicks;
    };
    const Case cases[] = {
        {"swing at the air", Target::None, false, 0},
        {"blow on a skeleton", Target::Skeleton, false, 0},
        {"blow on the boss", Target::Boss, false, 3},
        {"blow on the boss, a key pressed", Target::Boss, true, 0},
    };
    int airTicks = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelHarness level(fixtureMap);
        Player player(level);
        level.press(Key::D);
        level.step(1, dt);
        if (c.target == Target::Skeleton)
            level.level().world.add(makeTarget(player.position() + sf::Vector2f(50.f, 0.f)));
        if (c.target == Target::Boss)
            level.level().world.add(makeBoss(player.position() + sf::Vector2f(50.f, 0.f), 1000));
        level.press(Key::LAlt);
        level.step(1, dt);
        if (c.pressDuringHold) {
            level.press(Key::W);
            level.release(Key::W);
        }
        const sf::Vector2f planted = player.position();
        int ticks = 0;
        while (player.position() == planted && ticks < 120) {
            level.step(1, dt);
            ++ticks;
        }
        if (airTicks < 0)
            airTicks = ticks;
        EXPECT_EQ(ticks, airTicks + c.extraTicks);
    }
}

TEST(PlayerLevel, SwingBlocksTheDashUntilItsFreezeEnds)
{
    struct Case {
        int frame; // frames after the swing's press
        bool dashes;
    };
    // The dash runs before the sword in the player's update, so it sees the block lifted one
    // update after the sword lifts it (at 0.203 s).
    const Case cases[] = {{5, false}, {12, false}, {13, false}, {14, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        LevelHarness level(fixtureMap);
        Player player(level);
        level.press(Key::LAlt);
        level.step(c.frame, dt);
        level.press(Key::Space);
        level.step(1, dt);
        EXPECT_EQ(player.stats->invulnerable, c.dashes);
    }
}

TEST(PlayerLevel, SwingDuringTheDashDoesNothing)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    auto sword = player.object->getComponent<PlayerAttackCP<ActionTrigger>>();
    level.press(Key::Space);
    level.step(10, dt);
    level.press(Key::LAlt);
    level.step(1, dt);
    EXPECT_FALSE(sword->attacking);
    EXPECT_EQ(player.animation->animationType, rowOf(Row::DashRight));
}

TEST(PlayerLevel, SwingHitsTargetsInRangeOnTheFacedSideOnly)
{
    struct Target {
        sf::Vector2f offset;
        bool hitFacingRight;
        bool hitFacingLeft;
    };
    const Target targets[] = {
        {{100.f, 0.f}, true, false},  // squared distance / 10 = 1000: just in range
        {{-100.f, 0.f}, false, true}, // behind a right-facing player
        {{60.f, 80.f}, true, false},  // 100 px away on a slant
        {{101.f, 0.f}, false, false}, // out of range
        {{0.f, 50.f}, false, false},  // same x: on neither side
    };
    struct Facing {
        Key key;
        bool right;
    };
    for (const Facing facing : {Facing{Key::D, true}, Facing{Key::A, false}}) {
        SCOPED_TRACE(facing.right ? "facing right" : "facing left");
        LevelHarness level(fixtureMap);
        Player player(level);
        level.press(facing.key);
        level.step(1, dt);
        level.release(facing.key);
        level.step(1, dt);

        std::vector<std::shared_ptr<GameObject>> placed;
        for (const auto& target : targets) {
            placed.push_back(makeTarget(player.position() + target.offset));
            level.level().world.add(placed.back());
        }
        // An enemy in reach but outside the level's world is nobody the sword can find.
        const auto outside = makeTarget(player.position() + sf::Vector2f(facing.right ? 50.f : -50.f, 0.f));

        level.press(Key::LAlt);
        level.step(1, dt);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const bool hit = facing.right ? targets[i].hitFacingRight : targets[i].hitFacingLeft;
            SCOPED_TRACE(i);
            EXPECT_EQ(placed[i]->getComponent<StatsCP>()->health, hit ? 75 : 100);
            EXPECT_EQ(placed[i]->getComponent<EnemyAnimationCP>()->oneShot, hit);
        }
        EXPECT_EQ(outside->getComponent<StatsCP>()->health, 100);
    }
}

TEST(PlayerLevel, SwingThatKillsStartsTheTargetsDeath)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    auto target = makeTarget(player.position() + sf::Vector2f(50.f, 0.f));
    target->getComponent<StatsCP>()->health = 25;
    level.level().world.add(target);
    level.press(Key::LAlt);
    level.step(1, dt);
    EXPECT_EQ(target->getComponent<StatsCP>()->health, 0);
    EXPECT_TRUE(target->getComponent<EnemyAnimationCP>()->dying);
    EXPECT_FALSE(target->getComponent<EnemyAnimationCP>()->oneShot);
}

TEST(PlayerLevel, SwingHurtsTheBossOrStartsItsDeath)
{
    struct Case {
        int health;
        int left;
        bool dying;
        bool hurt;
    };
    const Case cases[] = {{100, 75, false, true}, {25, 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        LevelHarness level(fixtureMap);
        Player player(level);
        auto boss = makeBoss(player.position() + sf::Vector2f(50.f, 20.f), c.health);
        level.level().world.add(boss);
        level.press(Key::LAlt);
        level.step(1, dt);
        EXPECT_EQ(boss->getComponent<StatsCP>()->health, c.left);
        EXPECT_EQ(boss->getComponent<BossAnimationCP>()->dying, c.dying);
        EXPECT_EQ(boss->getComponent<BossAnimationCP>()->oneShot, c.hurt);
    }
}

TEST(PlayerLevel, DeathPlaysTheFacedDeathRowAndEndsTheLevelOnItsLastFrame)
{
    struct Case {
        Key facingKey;
        Row deathRow;
    };
    for (const Case c : {Case{Key::D, Row::DeathRight}, Case{Key::A, Row::DeathLeft}}) {
        SCOPED_TRACE(rowOf(c.deathRow));
        LevelHarness level(fixtureMap);
        Player player(level);
        level.press(c.facingKey);
        level.step(1, dt);
        level.release(c.facingKey);
        level.step(1, dt);

        player.animation->dying = true;
        int lastColumn = -1;
        int frames = 0;
        while (!player.stats->isDead && frames < 200) {
            lastColumn = player.animation->frameIndex;
            level.step(1, dt);
            ++frames;
            EXPECT_EQ(player.animation->animationType, rowOf(c.deathRow));
            EXPECT_TRUE(player.animation->locked);
        }
        // At twice 10 frames per second, column 14 shows from update 45 on; the next one ends it.
        EXPECT_EQ(frames, 47);
        EXPECT_EQ(lastColumn, 14);
        EXPECT_EQ(player.transformation->getSpeed(), 0.f);
        EXPECT_EQ(level.currentScreen(), "Gameplay");
        level.step(1, dt);
        EXPECT_EQ(level.currentScreen(), "Loose");
    }
}

TEST(PlayerLevel, DashDuringTheDeathLeavesTheAnimationAlone)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    player.animation->dying = true;
    level.step(3, dt);
    const float deathSpeed = player.animation->animationSpeed;
    level.press(Key::Space);
    level.step(1, dt);
    EXPECT_EQ(player.animation->animationType, rowOf(Row::DeathRight));
    EXPECT_EQ(player.animation->animationSpeed, deathSpeed);
    EXPECT_TRUE(player.animation->locked);
}

TEST(PlayerLevel, IdleColumnAdvancesWithTheAnimationClock)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    struct Expect {
        int updates;
        int column;
    };
    // 10 frames per second over a 15-frame row: one column per 0.1 s, round every 1.5 s.
    const Expect expected[] = {{1, 0}, {7, 1}, {64, 10}, {95, 14}, {96, 0}, {103, 1}};
    int done = 0;
    for (const auto& expect : expected) {
        level.step(expect.updates - done, dt);
        done = expect.updates;
        SCOPED_TRACE(expect.updates);
        EXPECT_EQ(player.column(), expect.column);
        EXPECT_EQ(player.animation->getSprite()->getTextureRect().top, 0);
    }
}

TEST(PlayerLevel, SheetIsCutIntoCellsOfTheWidestRowAndTheRowCount)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    const sf::IntRect cell = player.animation->getSprite()->getTextureRect();
    EXPECT_EQ(cell.width, 720 / 15);
    EXPECT_EQ(cell.height, 480 / 10);
    level.press(Key::D);
    level.step(70, dt);
    // The run row has 8 frames: its column wraps at 8 although the sheet is 15 wide.
    const float clock = player.animation->frameTime;
    EXPECT_EQ(player.column(), static_cast<int>(clock) % 8);
    EXPECT_EQ(player.animation->getSprite()->getTextureRect().top, rowOf(Row::RunRight) * cell.height);
}

TEST(PlayerLevel, HudPiecesFollowThePlayerAndTheView)
{
    LevelHarness level(fixtureMap);
    Player player(level);
    level.press(Key::D);
    level.press(Key::S);
    level.step(20, dt);

    const sf::Vector2f p = player.position();
    EXPECT_FALSE(player.object->hasComponent<HealthbarCP>()) << "the player's health is on the HUD";
    EXPECT_EQ(player.object->getComponent<StatusEffectCP>()->sprite.getPosition(), p - sf::Vector2f(20.f, 20.f));

    const sf::View& view = level.window.getView();
    const auto controls = player.object->getComponent<ControlsUI>()->getSprite();
    EXPECT_EQ(controls->getPosition(), view.getCenter() - view.getSize() * 0.5f + sf::Vector2f(10.f, 10.f));
    // At one tenth of the sheet picture's size, whatever texture the keys were printed on.
    const sf::Vector2u picture = AssetManager::getLoadedTexture("keyboardControls").getSize();
    EXPECT_EQ(controls->getGlobalBounds().width, picture.x * 0.1f);
    EXPECT_EQ(controls->getGlobalBounds().height, picture.y * 0.1f);
}

TEST(PlayerLevelGamepad, StickPicksTheFirstMatchingRow)
{
    struct Case {
        float x, y; // axis positions, -100 to 100
        float speed;
        Row row;
    };
    const Case cases[] = {
        {100.f, 0.f, baseSpeed, Row::RunRight},
        {-100.f, 0.f, baseSpeed, Row::RunLeft},
        {20.f, 0.f, 0.f, Row::IdleRight},                              // on the dead-zone edge: idle
        {20.f, -20.f, baseSpeed * std::sqrt(0.08f), Row::RunRight},    // diagonals include the edge
        {19.f, -50.f, baseSpeed * std::sqrt(0.2861f), Row::IdleRight}, // straight up keeps the facing
        {50.f, 0.f, baseSpeed * 0.5f, Row::RunRight},                  // half deflection: a quarter of the velocity
        {-100.f, -100.f, baseSpeed, Row::RunLeft},                     // capped speed on an unnormalised vector
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        LevelHarness level(gamepadLevel());
        Player player(level);
        level.joystick->setAxis(0, PadAxis::LeftX, c.x / 100.f);
        level.joystick->setAxis(0, PadAxis::LeftY, c.y / 100.f);
        level.step(1, dt);
        EXPECT_FLOAT_EQ(player.transformation->getSpeed(), c.speed);
        if (c.speed > 0.f) {
            EXPECT_EQ(player.transformation->getDirection(), sf::Vector2f(c.x / 100.f, c.y / 100.f));
        }
        EXPECT_EQ(player.animation->animationType, rowOf(c.row));
    }
}

// The keys come first; where they ask for nothing, the pad moves the hero.
TEST(PlayerLevelGamepad, KeysAndPadBothDriveTheHeroKeysFirst)
{
    LevelHarness level(gamepadLevel());
    Player player(level);
    level.joystick->setAxis(0, PadAxis::LeftX, 1.f);
    level.press(Key::A);
    level.step(1, dt);
    EXPECT_EQ(player.transformation->getDirection(), sf::Vector2f(-1.f, 0.f));
    level.release(Key::A);
    level.step(1, dt);
    EXPECT_EQ(player.transformation->getDirection(), sf::Vector2f(1.f, 0.f));
    level.joystick->setAxis(0, PadAxis::LeftX, 0.f);
    level.joystick->press(0, PadButton::DPadDown);
    level.step(1, dt);
    EXPECT_EQ(player.transformation->getDirection(), sf::Vector2f(0.f, 1.f));
    EXPECT_EQ(player.transformation->getSpeed(), baseSpeed);
}

// The dead zone is the player's: a stick inside it stands still, one past it moves.
TEST(PlayerLevelGamepad, DeadZoneSettingHoldsADriftingStick)
{
    struct Case {
        int deadZonePercent;
        float stick;
        bool moves;
    };
    const Case cases[] = {{20, 0.15f, false}, {20, 0.25f, true}, {30, 0.25f, false},
                          {0, 0.05f, true},   {0, 0.f, false},   {50, 0.45f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deadZonePercent << "% dead zone, stick at " << c.stick);
        GameSettings::current().padDeadZone = c.deadZonePercent;
        LevelHarness level(gamepadLevel());
        Player player(level);
        level.joystick->setAxis(0, PadAxis::LeftX, c.stick);
        level.joystick->setAxis(0, PadAxis::LeftY, -c.stick / 2.f);
        level.step(10, dt);
        EXPECT_EQ(player.position() != sf::Vector2f(startX, startY), c.moves);
    }
}

// A pad plugged in while the level runs drives the hero at once.
TEST(PlayerLevelGamepad, APadPluggedInMidLevelWorksAtOnce)
{
    LevelHarness level(LevelHarness::fixture(fixtureMap));
    Player player(level);
    level.step(5, dt);
    level.joystick->plug(3);
    level.joystick->setAxis(3, PadAxis::LeftX, 1.f);
    level.step(1, dt);
    EXPECT_EQ(Joystick::active(), 3u);
    EXPECT_EQ(player.transformation->getDirection(), sf::Vector2f(1.f, 0.f));
}

TEST(PlayerLevelGamepad, HeldDashButtonDashesOncePerCooldown)
{
    LevelHarness level(gamepadLevel());
    Player player(level);
    auto dash = player.object->getComponent<DashCP<ActionTrigger>>();
    level.joystick->press(0, PadButton::South);
    std::vector<int> starts;
    for (int frame = 0; frame < 100; ++frame) {
        level.step(1, dt);
        if (dash->dashTimer == dt)
            starts.push_back(frame);
    }
    // dashing clears in the update whose timer reaches 0.5 s; the next update starts again.
    EXPECT_EQ(starts, (std::vector<int>{0, 33, 66, 99}));
}

TEST(PlayerLevelGamepad, HeldSwordButtonSwingsOncePerCooldown)
{
    LevelHarness level(gamepadLevel());
    Player player(level);
    auto sword = player.object->getComponent<PlayerAttackCP<ActionTrigger>>();
    level.joystick->press(0, PadButton::West);
    std::vector<int> starts;
    for (int frame = 0; frame < 60; ++frame) {
        level.step(1, dt);
        if (sword->swingTimer == dt)
            starts.push_back(frame);
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 27, 54}));
    EXPECT_EQ(player.position(), sf::Vector2f(startX, startY));
}

// The pad in the player's hands pulled out: the level pauses in its menu and says why; a pad
// plugged back in works again.
TEST(PlayerLevelGamepad, UnpluggedPadPausesTheLevelAndSaysSo)
{
    LevelHarness level(gamepadLevel());
    Player player(level);
    level.joystick->setAxis(0, PadAxis::LeftX, 1.f);
    level.step(1, dt);
    level.joystick->unplug(0);
    level.step(1, dt);
    EXPECT_TRUE(level.level().paused);
    EXPECT_TRUE(level.level().pauseOverlay.isMenuOpen());
    EXPECT_EQ(level.level().pauseOverlay.noteText(), "The gamepad was unplugged");
    const sf::Vector2f before = player.position();
    level.step(4, dt);
    EXPECT_EQ(player.position(), before);

    level.joystick->plug(0);
    level.joystick->setAxis(0, PadAxis::LeftX, 0.f);
    level.step(1, dt);
    level.joystick->press(0, PadButton::South);
    level.step(1, dt);
    EXPECT_FALSE(level.level().paused) << "south on Resume plays on";
    level.joystick->release(0, PadButton::South);
    level.joystick->setAxis(0, PadAxis::LeftX, 1.f);
    level.step(2, dt);
    EXPECT_GT(player.position().x, before.x);
}

// The pad that plays shakes when the hero is hit, hardest for the boss's blow, unless rumble is off.
TEST(PlayerLevelGamepad, AHitShakesThePadUnlessRumbleIsOff)
{
    struct Case {
        const char* attacker;
        bool rumble;
        float strength; // 0: no shake
    };
    const Case cases[] = {{"Skeleton1", true, 0.45f}, {"Boss1", true, 1.f}, {"Boss1", false, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attacker << (c.rumble ? ", rumble on" : ", rumble off"));
        GameSettings::current().rumble = c.rumble;
        LevelHarness level(gamepadLevel());
        Player player(level);
        level.step(1, dt);
        const GameObject attacker(c.attacker, kindsNamedBy(c.attacker));
        player.stats->takeDamage(Hit{1, &attacker});
        const auto shaken = level.joystick->rumbles.find(0);
        EXPECT_EQ(shaken != level.joystick->rumbles.end() ? shaken->second : 0.f, c.strength);
    }
}
