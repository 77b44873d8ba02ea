/*
 * Drives a whole boss fight frame by frame through the BossFight harness. It checks her two
 * attacks, the close blow and the thrown heart, along with their warnings, the screen shake, the
 * sword's hits on her and how the level ends. Each case builds a fresh fight from a map, places
 * the player relative to the boss, and calls stepUntil, treating a positive result as the
 * condition having come true within the frame limit. Times are checked as frame counts multiplied
 * by BossFight::dt, mostly to within two frames.
 */
#include "BossFight.hpp"

#include "objects/GraphicsCP.hpp"
#include "characters/Hit.hpp"

#include <cmath>

namespace {

bool skipWithoutDisplay() { return std::getenv("DISPLAY") == nullptr; }

#define REQUIRE_DISPLAY()                                                                                              \
    if (skipWithoutDisplay())                                                                                          \
    GTEST_SKIP() << "needs an X display (run under xvfb-run)"

TEST(BossAttack, DecidesMeleeStrictlyInsideOneHundredFiftyPixelsOfItsCentre)
{
    REQUIRE_DISPLAY();
    struct Case {
        sf::Vector2f offset;
        bool melee;
    };
    // Distances from her centre: 149 and 150 straight out, and on the slant sqrt(89² + 120²) ≈
    // 149.4, which is inside, and sqrt(90² + 120²) = 150, which is outside. So the rule is
    // strictly less than 150.
    const Case cases[] = {
        {{149.f, 0.f}, true},  {{150.f, 0.f}, false},  {{0.f, 149.f}, true},
        {{89.f, 120.f}, true}, {{90.f, 120.f}, false}, // 150 exactly, on a slant
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.placePlayer(fight.bossCentre() + c.offset);

        // Stepping stops on the first frame either ability goes active, so exactly one of them
        // should be.
        const int frames =
            fight.stepUntil([&] { return fight.melee->active || fight.charm->active; }, framesToFirstDecision);
        ASSERT_GT(frames, 0);
        // Her first decision comes only after more than 2.5 seconds of fight.
        EXPECT_GT(frames * BossFight::dt, 2.5f);
        EXPECT_EQ(fight.melee->active, c.melee);
        EXPECT_EQ(fight.charm->active, !c.melee);
        EXPECT_EQ(fight.melee->indicator->visible, c.melee);
        EXPECT_EQ(fight.charm->indicator->visible, !c.melee);
    }
}

TEST(BossAttack, BlowLandsInsideItsRingWhenTheMeleeRowWrapsUnlessADashCoversThatMoment)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        bool walkAway;
        float dashAfterSeconds; // negative: no dash
        int healthAfterBlow;
    };
    // The staff strikes at the sixth of the nine columns, 5/8 s after the decision.
    const Case cases[] = {
        {"stays in the ring", false, -1.f, 70},
        {"dash too early", false, 0.2f, 70},
        {"dash over the blow", false, 0.45f, 100},
        {"walks out of the ring", true, -1.f, 100},
    };
    // Every case starts 100 pixels right of her centre, inside melee range. Health 100 means the
    // blow missed, 70 that it landed for 30. A dash at 0.2 s does not protect against the strike
    // at 0.625 s, one at 0.45 s does, and holding D walks the player out of the ring.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.placePlayer(fight.bossCentre() + sf::Vector2f(100.f, 0.f));
        ASSERT_GT(fight.stepUntil([&] { return fight.melee->active; }, framesToFirstDecision), 0);
        // The warning starts on its first column at the moment the blow is decided.
        EXPECT_EQ(fight.melee->indicator->frame, 0);

        if (c.walkAway)
            fight.harness.press(sf::Keyboard::D);
        int frames = 0;
        int landedAt = -1;
        bool indicatorFollowed = true;
        // Each pass counts one frame, with the tap taking the place of the plain step on the dash
        // frame. The loop gives up after 120 frames.
        while (fight.melee->active && frames < 120) {
            if (c.dashAfterSeconds >= 0.f &&
                frames == static_cast<int>(std::lround(c.dashAfterSeconds / BossFight::dt)))
                fight.tap(sf::Keyboard::Space);
            else
                fight.harness.step(1, BossFight::dt);
            ++frames;
            // This is checked once, on the first frame the blow has landed. It must reach the
            // player only if they stayed, and land on column index 5, the sixth.
            if (fight.melee->landed && landedAt < 0) {
                landedAt = frames;
                EXPECT_EQ(fight.melee->reaches(*fight.player), !c.walkAway);
                EXPECT_EQ(fight.bossAnimation->frameIndex, 5);
            }
            // While the blow lasts, the warning's frame must match the boss's animation frame on
            // every frame.
            if (fight.melee->active)
                indicatorFollowed =
                    indicatorFollowed && fight.melee->indicator->frame == fight.bossAnimation->frameIndex;
        }
        ASSERT_FALSE(fight.melee->active);
        EXPECT_TRUE(indicatorFollowed);
        EXPECT_NEAR(landedAt * BossFight::dt, 5.f / 8.f, 2.f * BossFight::dt);
        // The row plays on to its end: nine columns at eight frames per second.
        EXPECT_NEAR(frames * BossFight::dt, 9.f / 8.f, 2.f * BossFight::dt);
        EXPECT_EQ(fight.playerStats->health, c.healthAfterBlow);
        // Once the row ends, the boss is back to idle.
        EXPECT_EQ(fight.bossAnimation->animationType, static_cast<int>(Boss_Animationtype::Idle));
    }
}

// The warning draws the blow's reach: along every direction the ring's outer edge stands where
// the rule stops reaching, and it is centred on the boss's picture.
TEST(BossAttack, TheWarningRingIsExactlyTheBlowsReach)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    fight.harness.step(1, BossFight::dt);
    const MeleeIndicator& warning = *fight.melee->indicator;
    ASSERT_NE(warning.sprite.getTexture(), nullptr);
    EXPECT_EQ(warning.sprite.getPosition(), fight.bossCentre());
    EXPECT_EQ(warning.sprite.getPosition(), pictureMiddle(*fight.boss));
    // The edge is read from the warning's own texture, so the drawn ring, not a stored number, is
    // compared with blastRadius.
    const sf::Image sheet = warning.sprite.getTexture()->copyToImage();
    const sf::IntRect cell = warning.sprite.getTextureRect();
    const float scale = warning.sprite.getScale().x;
    const sf::Vector2f middle(cell.width / 2.f, cell.height / 2.f);
    // Where the player's picture stands against its position.
    const sf::Vector2f playerHalf = pictureMiddle(*fight.player) - fight.playerBody().getPosition();

    // Sixteen directions, π/8 apart, go once round the circle.
    for (int step = 0; step < 16; ++step) {
        const float angle = static_cast<float>(step) * 3.14159265f / 8.f;
        const sf::Vector2f direction(std::cos(angle), std::sin(angle));
        SCOPED_TRACE(testing::Message() << "direction " << direction.x << ", " << direction.y);
        // The farthest drawn texel of the first column along this direction, in world pixels.
        float edge = 0.f;
        // Walks out from the cell's middle in quarter-texel steps up to half the cell width,
        // keeping the last texel with any alpha. Multiplying by the sprite's x scale turns texels
        // into world pixels.
        for (float texels = 0.f; texels < cell.width / 2.f; texels += 0.25f) {
            const sf::Vector2f at = middle + direction * texels;
            const auto x = static_cast<unsigned int>(at.x);
            const auto y = static_cast<unsigned int>(at.y);
            if (x < static_cast<unsigned int>(cell.width) && y < static_cast<unsigned int>(cell.height) &&
                sheet.getPixel(x, y).a > 0)
                edge = texels * scale;
        }
        // The drawn edge may differ from blastRadius by up to 3 pixels.
        EXPECT_NEAR(edge, fight.melee->blastRadius, 3.f);
        for (const float distance : {edge - 4.f, edge + 4.f}) {
            // Subtracting playerHalf puts the player's picture middle, not their position, 4
            // pixels inside or outside the edge.
            fight.placePlayer(fight.bossCentre() + direction * distance - playerHalf);
            fight.harness.step(1, BossFight::dt);
            EXPECT_EQ(fight.melee->reaches(*fight.player), distance < fight.melee->blastRadius) << distance;
        }
    }
}

TEST(BossAttack, BlowAnnouncedWhileTheBossFlinchesStillGivesTheFullWarning)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    // Placed 80 pixels left of her position so the sword reaches her, then stepped until the
    // decision timer is within three frames of the cooldown. That way the hit lands just before
    // she decides.
    fight.placePlayer(fight.bossBody().getPosition() - sf::Vector2f(80.f, 0.f));
    // A sword hit just before the decision: the boss is still flinching when it decides.
    ASSERT_GT(fight.stepUntil([&] { return fight.scheduler->timer > fight.scheduler->cooldown - 3.f * BossFight::dt; },
                              framesToFirstDecision),
              0);
    fight.tap(sf::Keyboard::LAlt);
    // She must decide the blow within 10 frames while still flinching from the hit.
    ASSERT_GT(fight.stepUntil([&] { return fight.melee->active; }, 10), 0);
    ASSERT_TRUE(fight.bossAnimation->oneShot);

    int frames = 0;
    int meleeRowFrames = 0;
    // The wait is capped at 120 frames. meleeRowFrames counts only frames that show the melee row,
    // so time spent flinching is left out.
    while (fight.melee->active && frames++ < 120) {
        fight.harness.step(1, BossFight::dt);
        meleeRowFrames += fight.bossAnimation->animationType == static_cast<int>(Boss_Animationtype::Melee) ? 1 : 0;
    }
    ASSERT_FALSE(fight.melee->active);
    // Nine columns at eight a second, quickened by the phase the sword hit may have brought.
    const float rowSeconds = 9.f / (8.f * fight.melee->pace);
    EXPECT_GE(frames * BossFight::dt, rowSeconds - BossFight::dt);
    EXPECT_LT(frames * BossFight::dt, rowSeconds + 0.25f);
    // The melee row plays in full, to within two frames, so the flinch did not cut the warning
    // short. Health 70 shows the blow still landed.
    EXPECT_NEAR(meleeRowFrames * BossFight::dt, rowSeconds, 2.f * BossFight::dt);
    EXPECT_EQ(fight.playerStats->health, 70);
}

// She throws at a hero who has her on screen, never from beyond the picture: the camera shows
// 1280 x 720 of the world round the hero, and she stands at least a half picture inside it.
TEST(BossAttack, SheThrowsNoHeartAtAHeroWhoCannotSeeHer)
{
    REQUIRE_DISPLAY();
    struct Case {
        sf::Vector2f offset;
        bool throws;
    };
    // Half the view is 640 by 360: 700 to either side and 420 below fall outside it, while 560,
    // 300 and their corner fall inside. Every offset is at least 300 from her centre, beyond melee
    // range, so any cast here is a heart.
    const Case cases[] = {
        {{560.f, 0.f}, true}, {{700.f, 0.f}, false}, {{-700.f, 0.f}, false},
        {{0.f, 300.f}, true}, {{0.f, 420.f}, false}, {{560.f, 300.f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.placePlayer(fight.bossCentre() + c.offset);
        // Twice the time to the first decision gives her at least one decision.
        fight.harness.step(2 * framesToFirstDecision, BossFight::dt);
        EXPECT_EQ(fight.scheduler->castsSoFar() > 0, c.throws);
        EXPECT_EQ(fight.charm->indicator->visible, c.throws);
    }
}

TEST(BossAttack, HeartCharmsAStandingPlayerOnceForOneSecond)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    const sf::Vector2f start = fight.playerBody().getPosition();
    // With the default placement her first decision is the heart, which then has up to 70 frames
    // to reach the player.
    ASSERT_GT(fight.stepUntil([&] { return fight.charm->active; }, framesToFirstDecision), 0);
    const int arrival = fight.stepUntil([&] { return fight.charm->charming; }, 70);
    ASSERT_GT(arrival, 0);
    // Once the charm takes hold, the heart itself is no longer active, input is disabled and the
    // stun icon is shown.
    EXPECT_FALSE(fight.charm->active);
    EXPECT_TRUE(fight.input->isDisabled());
    EXPECT_TRUE(fight.stunIcon->visible);

    // The charm replays the last movement, which was standing still: the key does nothing.
    fight.harness.press(sf::Keyboard::D);
    // D is held through the charm, and the position staying at start shows the replayed standing
    // movement overrides it. The charm lasts about one second.
    const int held = fight.stepUntil([&] { return !fight.charm->charming; }, 90);
    EXPECT_NEAR(held * BossFight::dt, 1.f, 2.f * BossFight::dt);
    EXPECT_EQ(fight.playerBody().getPosition(), start);
    EXPECT_FALSE(fight.input->isDisabled());
    EXPECT_FALSE(fight.stunIcon->visible);

    // Control is back, and the rest of the heart's life brings no second charm.
    int charms = 0;
    for (int frame = 0; frame < 30; ++frame) {
        fight.harness.step(1, BossFight::dt);
        charms += fight.charm->charming ? 1 : 0;
    }
    EXPECT_EQ(charms, 0);
    // D is still held, so a move of more than 50 pixels right over these 30 frames shows control
    // came back.
    EXPECT_GT(fight.playerBody().getPosition().x, start.x + 50.f);
}

TEST(BossAttack, DashThroughTheHeartAvoidsIt)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    // Far away, so the heart is fast and crosses the player within the dash's invulnerability.
    fight.placePlayer(fight.bossCentre() + sf::Vector2f(480.f, 0.f));
    ASSERT_GT(fight.stepUntil([&] { return fight.charm->active; }, framesToFirstDecision), 0);

    const RectCollisionCP& collider = *fight.player->getComponent<RectCollisionCP>();
    // Dash in the frame before the heart's middle ninth would first touch the player.
    auto touchesNextFrame = [&] {
        // Predicts the heart's bounds next frame by moving them by direction times dt, so
        // direction acts as a velocity in pixels per second. Only the middle third in each axis
        // counts as touching.
        sf::FloatRect g = fight.charm->sprite.getGlobalBounds();
        const sf::Vector2f step = fight.charm->direction * BossFight::dt;
        const sf::FloatRect hit(g.left + step.x + g.width / 3.f, g.top + step.y + g.height / 3.f, g.width / 3.f,
                                g.height / 3.f);
        return hit.intersects(collider.bounds);
    };
    int frames = 0;
    // Steps until contact is one frame away, at most 90 frames, then dashes on that very frame.
    while (!touchesNextFrame() && frames++ < 90)
        fight.harness.step(1, BossFight::dt);
    ASSERT_LT(frames, 90);
    fight.tap(sf::Keyboard::Space);

    bool passed = false;
    for (int frame = 0; frame < 30 && fight.charm->active; ++frame) {
        fight.harness.step(1, BossFight::dt);
        // passed is set once the heart's x goes beyond the right edge of the player's collider,
        // showing it flew on through.
        passed = passed || fight.charm->position.x > collider.bounds.left + collider.bounds.width;
    }
    EXPECT_TRUE(passed) << "the heart flies on through the dashing player";
    // 120 more frames show no charm was applied later.
    fight.harness.step(120, BossFight::dt);
    EXPECT_FALSE(fight.charm->charming);
    EXPECT_FALSE(fight.input->isDisabled());
    EXPECT_FALSE(fight.stunIcon->visible);
}

TEST(BossAttack, HeartHittingAWallEndsWithoutEffect)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_wall.tmj");
    ASSERT_TRUE(fight.ready());
    ASSERT_GT(fight.stepUntil([&] { return fight.charm->active; }, framesToFirstDecision), 0);
    // The wall's x comes from the map's Boundary object, and the heart must never get that far.
    const float wallX = fight.harness.find("Boundary")->getComponent<TransformationCP>()->getPosition().x;
    float furthest = 0.f;
    // Records the furthest x reached while the heart is active, with a limit of 200 frames.
    const int flight = fight.stepUntil(
        [&] {
            if (fight.charm->active)
                furthest = std::max(furthest, fight.charm->position.x);
            return !fight.charm->active;
        },
        200);
    ASSERT_GT(flight, 0);
    EXPECT_LT(flight * BossFight::dt, 1.f) << "stopped by the wall, long before its three seconds";
    EXPECT_LT(furthest, wallX);
    // Once the heart ends, its position is reset to the origin.
    EXPECT_EQ(fight.charm->position, sf::Vector2f(0.f, 0.f));
    EXPECT_FALSE(fight.charm->charming);
    EXPECT_FALSE(fight.input->isDisabled());
    EXPECT_FALSE(fight.stunIcon->visible);
    EXPECT_EQ(fight.playerStats->health, 100);
}

TEST(BossAttack, OneBlowShakesTheScreenOnceAndGivesTheCameraBack)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    // The arena is smaller than the view, which holds the camera still; taken as a corner of a
    // large world, the camera follows the player.
    fight.harness.level().builder.mapArea = sf::FloatRect(-5000.f, -5000.f, 10000.f, 10000.f);
    // 100 pixels right of her centre is inside melee range, so she decides a blow.
    fight.placePlayer(fight.bossCentre() + sf::Vector2f(100.f, 0.f));
    ASSERT_GT(fight.stepUntil([&] { return fight.melee->active; }, framesToFirstDecision), 0);
    const sf::Vector2f cameraAtDecision = fight.harness.level().camera.getCenter();

    // Walking down during the shake moves the camera it has to come back to.
    fight.harness.press(sf::Keyboard::S);
    int shakes = 0;
    int shakenFrames = 0;
    bool wasShaking = false;
    bool offCamera = true;
    bool backOnCamera = false;
    // A shake is counted on each frame one begins. During it, the window's view must sit 2 pixels
    // from the level camera, to within 0.01. On the first frame after it, the two must coincide.
    for (int frame = 0; frame < 120; ++frame) {
        fight.harness.step(1, BossFight::dt);
        const sf::Vector2f shown = fight.harness.window.getView().getCenter();
        const sf::Vector2f camera = fight.harness.level().camera.getCenter();
        if (fight.shake->shaking) {
            shakes += wasShaking ? 0 : 1;
            ++shakenFrames;
            const sf::Vector2f off = shown - camera;
            offCamera = offCamera && std::abs(std::hypot(off.x, off.y) - 2.f) < 0.01f;
        } else if (wasShaking) {
            backOnCamera = shown == camera;
        }
        wasShaking = fight.shake->shaking;
    }
    EXPECT_EQ(shakes, 1);
    // One column at eight frames per second, then half a second.
    EXPECT_NEAR(shakenFrames * BossFight::dt, 0.625f, 3.f * BossFight::dt);
    EXPECT_TRUE(offCamera) << "the shake circles the camera at two pixels";
    EXPECT_TRUE(backOnCamera);
    // The player walked down, so the camera has moved on from where it was at the decision.
    EXPECT_NE(fight.harness.level().camera.getCenter(), cameraAtDecision);
}

TEST(BossAttack, SwordHitDuringTheBlowHurtsWithoutMakingTheBossFlinch)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    // Left of the boss and facing it, within the sword's 100 pixels.
    fight.placePlayer(fight.bossBody().getPosition() - sf::Vector2f(80.f, 0.f));
    ASSERT_GT(fight.stepUntil([&] { return fight.melee->active; }, framesToFirstDecision), 0);
    auto bossStats = fight.boss->getComponent<StatsCP>();
    const int before = bossStats->health;
    // The sword lands during the blow: her health drops by the player's damage, but oneShot stays
    // false and the melee row keeps playing.
    fight.tap(sf::Keyboard::LAlt);
    EXPECT_EQ(bossStats->health, before - fight.playerStats->damage);
    EXPECT_FALSE(fight.bossAnimation->oneShot);
    EXPECT_EQ(fight.bossAnimation->animationType, static_cast<int>(Boss_Animationtype::Melee));
}

TEST(BossAttack, BossKilledBySwordPlaysItsDeathAndTheLevelIsWon)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    fight.placePlayer(fight.bossBody().getPosition() - sf::Vector2f(80.f, 0.f));
    auto bossStats = fight.boss->getComponent<StatsCP>();

    int swings = 0;
    // Up to five swings, 30 frames apart, until she starts dying.
    while (!fight.bossAnimation->dying && swings++ < 5) {
        fight.tap(sf::Keyboard::LAlt);
        fight.harness.step(30, BossFight::dt);
    }
    ASSERT_TRUE(fight.bossAnimation->dying);
    EXPECT_LT(bossStats->health, 1);

    bool showedDeath = false;
    // Steps until the Win screen, within 120 frames, noting whether the death row showed on any
    // frame before it.
    const int frames = fight.stepUntil(
        [&] {
            showedDeath =
                showedDeath || fight.bossAnimation->animationType == static_cast<int>(Boss_Animationtype::Death);
            return fight.harness.currentScreen() == "Win";
        },
        120);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(showedDeath);
    // The screen log holds only the Win screen's init, so no other screen opened on the way.
    EXPECT_EQ(fight.harness.screenLog, std::vector<std::string>{"Win.init"});
}

// A boss who falls takes her attacks with her: a blow still winding up never lands and its zone
// goes, a heart in flight is gone, and she decides nothing more while her death plays.
TEST(BossAttack, WhenSheFallsHerBlowAndHeartGoWithHer)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        sf::Vector2f offset;
    };
    // 80 pixels left is within melee range and 400 right is beyond it, so the first case decides a
    // blow and the second a heart.
    const Case cases[] = {{"mid blow", {-80.f, 0.f}}, {"heart in flight", {400.f, 0.f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.placePlayer(fight.bossCentre() + c.offset);
        ASSERT_GT(fight.stepUntil([&] { return fight.melee->active || fight.charm->active; }, framesToFirstDecision),
                  0);
        // Six more frames put the blow in its wind-up or the heart in flight before she dies.
        fight.harness.step(6, BossFight::dt);
        ASSERT_TRUE(fight.melee->isWindingUp() || fight.charm->flight().has_value());

        auto bossStats = fight.boss->getComponent<StatsCP>();
        // A hit far above her health, with no attacker, kills her outright.
        ASSERT_EQ(bossStats->takeDamage(Hit{100000, nullptr}), HitOutcome::Killed);
        const int casts = fight.scheduler->castsSoFar();
        const int health = fight.playerStats->health;
        int framesWithAWarning = 0;
        // Runs until the screen leaves Gameplay, up to 600 frames, counting every frame on which
        // the scheduler still adds any overlay.
        const int frames = fight.stepUntil(
            [&] {
                std::vector<const sf::Drawable*> overlays;
                fight.scheduler->appendOverlays(overlays);
                framesWithAWarning += overlays.empty() ? 0 : 1;
                return fight.harness.currentScreen() != "Gameplay";
            },
            600);
        ASSERT_GT(frames, 0);
        EXPECT_EQ(fight.harness.currentScreen(), "Win");
        EXPECT_EQ(framesWithAWarning, 0);
        EXPECT_EQ(fight.scheduler->castsSoFar(), casts);
        EXPECT_EQ(fight.playerStats->health, health);
        EXPECT_FALSE(fight.charm->charming);
    }
}

// Whoever begins to die first decides the level: every blow that comes after, from whatever
// attacker (all land through StatsCP::takeDamage), finds the other one spared, and the screen that follows
// never shows a winner below zero health.
TEST(BossAttack, TheFirstOfTheTwoDeathsDecidesTheLevel)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        bool bossFirst;
        const char* screen;
    };
    // The screen expected after each order: Win when the boss falls first, Loose when the player
    // does.
    const Case cases[] = {{"boss first", true, "Win"}, {"player first", false, "Loose"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.placePlayer(fight.bossCentre() + sf::Vector2f(400.f, 0.f));
        fight.harness.step(1, BossFight::dt);
        auto bossStats = fight.boss->getComponent<StatsCP>();
        // Both kills use a hit far above either health, with no attacker. Only a Killed outcome
        // counts as a kill.
        const auto killBoss = [&] { return bossStats->takeDamage(Hit{100000, nullptr}) == HitOutcome::Killed; };
        const auto killPlayer = [&] {
            return fight.playerStats->takeDamage(Hit{100000, nullptr}) == HitOutcome::Killed;
        };

        EXPECT_TRUE(c.bossFirst ? killBoss() : killPlayer());
        // The second kill must return something other than Killed.
        EXPECT_FALSE(c.bossFirst ? killPlayer() : killBoss()) << "the second death is refused";
        const int playerHealth = fight.playerStats->health;
        const int bossHealth = bossStats->health;
        // Whoever died first sits at exactly zero, and the other keeps positive health.
        EXPECT_EQ(c.bossFirst ? bossHealth : playerHealth, 0) << "health stops at zero";
        EXPECT_GT(c.bossFirst ? playerHealth : bossHealth, 0);

        ASSERT_GT(fight.stepUntil([&] { return fight.harness.currentScreen() != "Gameplay"; }, 600), 0);
        EXPECT_EQ(fight.harness.currentScreen(), c.screen);
        // The player's health does not change between the death and the next screen, and it is
        // never negative.
        EXPECT_EQ(fight.playerStats->health, playerHealth);
        EXPECT_GE(fight.playerStats->health, 0);
    }
}

} // namespace
