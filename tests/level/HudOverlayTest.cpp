#include "support/LevelHarness.hpp"

#include "boss/BossAttackCP.hpp"
#include "level/HudOverlay.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/ControlsUI.hpp"
#include "characters/Hit.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr float dt = 1.f / 60.f;
// The hero's bar: its panel is 16 texels high at scale 3 in the bottom-left corner, 24 pixels in;
// its fill starts 18 texels in and 4 down, green in its middle rows.
const sf::Vector2u heroFillPixel(24 + (18 + 2) * 3, 1080 - 24 - 48 + (4 + 4) * 3);
const sf::Color heroGreen(0x5c, 0x88, 0x3c);

LevelHarness::Options shippedLevel()
{
    LevelHarness::Options options;
    options.mapFile = "game.tmj";
    options.assetRoot = "Assets";
    return options;
}

sf::Vector2f worldAt(LevelHarness& harness, const sf::Vector2u& pixel)
{
    return harness.window.mapPixelToCoords(sf::Vector2i(static_cast<int>(pixel.x), static_cast<int>(pixel.y)),
                                           harness.level().camera);
}

void moveTo(GameObject& object, const sf::Vector2f& at)
{
    auto place = object.getComponent<TransformationCP>();
    place->setPosition(at);
    place->savedPosition = at;
}

// The HUD is drawn after the world: the boss's picture pushed under the hero's bar and under the
// controls sheet covers neither.
TEST(Hud, NothingOfTheWorldCoversTheHealthBarOrTheControls)
{
    LevelHarness harness("boss_arena.tmj");
    harness.step();
    auto player = harness.find("Player");
    auto boss = harness.find("Boss");
    ASSERT_TRUE(player && boss);
    // An opaque texel of the controls sheet (its panel is see-through), where it shows.
    const auto controls = player->getComponent<ControlsUI>()->getSprite();
    ASSERT_NE(controls->getTexture(), nullptr);
    const sf::Image sheetPicture = controls->getTexture()->copyToImage();
    const sf::IntRect rect = controls->getTextureRect();
    sf::Vector2f opaque(-1.f, -1.f);
    for (int y = rect.height / 2; y < rect.height && opaque.x < 0.f; ++y)
        for (int x = rect.width / 4; x < rect.width; ++x)
            if (sheetPicture.getPixel(static_cast<unsigned>(rect.left + x), static_cast<unsigned>(rect.top + y)).a ==
                255) {
                opaque = sf::Vector2f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                break;
            }
    ASSERT_GE(opaque.x, 0.f);
    const sf::Vector2f sheetMiddle = controls->getTransform().transformPoint(opaque);
    const sf::Vector2i sheetPixel = harness.window.mapCoordsToPixel(sheetMiddle, harness.level().camera);
    const sf::Image before = harness.screenshot();
    EXPECT_EQ(before.getPixel(heroFillPixel.x, heroFillPixel.y), heroGreen);

    for (const sf::Vector2f& under : {worldAt(harness, heroFillPixel), sheetMiddle}) {
        const auto bossPlace = boss->getComponent<TransformationCP>();
        moveTo(*boss, under - bossPlace->getOrigin());
        harness.step();
        const sf::Image covered = harness.screenshot();
        EXPECT_EQ(covered.getPixel(heroFillPixel.x, heroFillPixel.y), heroGreen);
        EXPECT_EQ(covered.getPixel(static_cast<unsigned>(sheetPixel.x), static_cast<unsigned>(sheetPixel.y)),
                  before.getPixel(static_cast<unsigned>(sheetPixel.x), static_cast<unsigned>(sheetPixel.y)));
    }
}

// The number and the bar follow the health and stop at zero; the bar is a picture of its own,
// nothing over the hero's head.
TEST(Hud, HeroHealthIsReadInTheCornerAndNeverBelowZero)
{
    LevelHarness harness("boss_arena.tmj");
    harness.step();
    auto player = harness.find("Player");
    ASSERT_NE(player, nullptr);
    auto stats = player->getComponent<StatsCP>();
    const HudOverlay& hud = harness.level().hud;
    EXPECT_EQ(hud.heroHealth(), stats->maxHealth);

    stats->takeDamage(Hit{stats->maxHealth / 2, nullptr});
    harness.step();
    EXPECT_EQ(hud.heroHealth(), stats->maxHealth - stats->maxHealth / 2);
    const sf::Image half = harness.screenshot();
    // Half the bar is green, the far end of its slot is not.
    EXPECT_EQ(half.getPixel(heroFillPixel.x, heroFillPixel.y), heroGreen);
    EXPECT_NE(half.getPixel(24 + (18 + 100) * 3, heroFillPixel.y), heroGreen);

    stats->takeDamage(Hit{100000, nullptr});
    harness.step();
    EXPECT_EQ(stats->health, 0);
    EXPECT_EQ(hud.heroHealth(), 0);
}

// The HUD belongs to the window, not to the map: over a map smaller than the view (centred on
// black) as over a large one, the hero's bar is in the window's bottom-left corner.
TEST(Hud, TheHeroBarKeepsToTheWindowsCornerWhateverTheMapsSize)
{
    struct Case {
        LevelHarness::Options options;
        bool smallerThanTheView;
    };
    const Case cases[] = {{LevelHarness::fixture("small_room.tmj"), true}, {shippedLevel(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.mapFile);
        LevelHarness harness(c.options);
        harness.step();
        const sf::Image image = harness.screenshot();
        EXPECT_EQ(image.getPixel(heroFillPixel.x, heroFillPixel.y), heroGreen);
        const sf::FloatRect map = harness.level().builder.mapArea;
        EXPECT_EQ(map.contains(worldAt(harness, heroFillPixel)), !c.smallerThanTheView);
    }
}

// In the shipped level the boss's hall lies out of view at the start: an arrow at the edge
// points to it and no boss bar shows. Next to her, her bar shows and the arrow goes.
TEST(Hud, MarkerLeadsToTheBossHallAndHerBarShowsWhenSheIsInView)
{
    const auto options = shippedLevel();
    if (!std::filesystem::exists(options.assetRoot / options.mapFile))
        GTEST_SKIP() << "no shipped map";
    LevelHarness harness(options);
    harness.step();
    auto player = harness.find("Player");
    auto boss = harness.find("Boss");
    ASSERT_TRUE(player && boss);
    const HudOverlay& hud = harness.level().hud;
    EXPECT_TRUE(hud.showsMarker());
    EXPECT_FALSE(hud.showsBossBar());

    auto bossPlace = boss->getComponent<TransformationCP>();
    moveTo(*player, bossPlace->getPosition() - sf::Vector2f(250.f, 0.f));
    harness.step(2, dt);
    EXPECT_FALSE(hud.showsMarker());
    EXPECT_TRUE(hud.showsBossBar());
}

// The first blow and the first heart are explained in words while their warnings are new.
TEST(Hud, FirstBlowAndFirstHeartAreAnnouncedInWords)
{
    struct Case {
        const char* name;
        sf::Vector2f fromBoss;
        const char* words;
    };
    const Case cases[] = {{"blow", {60.f, 0.f}, "Dash through the blow!"},
                          {"heart", {360.f, 0.f}, "Dash through the heart!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness harness("boss_arena.tmj");
        auto player = harness.find("Player");
        auto boss = harness.find("Boss");
        ASSERT_TRUE(player && boss);
        auto bossPlace = boss->getComponent<TransformationCP>();
        moveTo(*player, bossPlace->getPosition() + bossPlace->getOrigin() + c.fromBoss);
        const HudOverlay& hud = harness.level().hud;
        auto scheduler = boss->getComponent<BossAttackCP>();
        int frames = 0;
        while (scheduler->castsSoFar() == 0 && frames++ < 200)
            harness.step(1, dt);
        EXPECT_EQ(hud.message(), c.words);
        harness.step(60, dt);
        EXPECT_EQ(hud.message(), c.words) << "still there a second later";
        harness.step(180, dt);
        EXPECT_EQ(hud.message(), "") << "gone after a few seconds, not repeated";
    }
}

} // namespace
