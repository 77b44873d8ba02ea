/*
 * Checks how the boss is built from a map and how she copes when her art is missing. The first
 * test reads the boss from the arena map: her component order, sizes and stats, and that the
 * scheduler and the sword both point at the right objects. The second loads a map whose sheet and
 * frame table are absent and expects a placeholder picture and a boss who still throws. The third
 * builds a bare boss and player in a folder with no assets and drives the scheduler directly.
 */
#include "BossFight.hpp"

#include "core/AssetManager.hpp"
#include "physics/RectCollisionCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "objects/World.hpp"
#include "support/TestKinds.hpp"

#include <filesystem>

namespace {

#define REQUIRE_DISPLAY()                                                                                              \
    if (!std::getenv("DISPLAY"))                                                                                       \
    GTEST_SKIP() << "needs an X display (run under xvfb-run)"

TEST(BossAssembly, BuildsEightPiecesThenOneSchedulerPerPlayerAndPointsTheSwordAtTheBoss)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    EXPECT_EQ(fight.boss->getId(), "Boss1");

    std::vector<std::string> ids;
    for (const auto& component : fight.boss->getAllComponents())
        ids.push_back(component->getId());
    // The list is compared as a whole, so any added, missing or reordered component fails. The
    // scheduler, BossAttackCP, is the last of the nine.
    const std::vector<std::string> expected = {"BossSpriteCP",    "ScreenShakeCP",   "BossTransformationCP",
                                               "BossCollisionCP", "BossRigidBodyCP", "BossRenderCP",
                                               "BossStatsCP",     "HealthbarCP",     "BossAttackCP"};
    EXPECT_EQ(ids, expected);

    EXPECT_FLOAT_EQ(fight.bossAnimation->animationSpeed, 4.f);
    EXPECT_FLOAT_EQ(fight.bossBody().getScale(), 2.f);
    auto collider = fight.boss->getComponent<RectCollisionCP>();
    EXPECT_FLOAT_EQ(collider->scale, 0.5f);
    EXPECT_FALSE(collider->solid);
    auto stats = fight.boss->getComponent<StatsCP>();
    EXPECT_EQ(stats->maxHealth, 50);
    EXPECT_EQ(stats->baseDamage, 25);

    // target is a weak pointer, and lock() gives the player only while this fight still holds it.
    EXPECT_EQ(fight.scheduler->target.lock(), fight.player);
    // The sword finds her in the world it shares with her.
    ASSERT_TRUE(fight.player->getComponent<PlayerAttackCP<ActionTrigger>>());
    ASSERT_NE(fight.player->world(), nullptr);
    EXPECT_EQ(fight.player->world()->first(Kinds::boss()), fight.boss.get());
}

TEST(BossAssembly, MissingSheetAndFrameTableGiveAStillBossThatStillFights)
{
    REQUIRE_DISPLAY();
    testing::internal::CaptureStdout();
    BossFight fight("boss_missing_art.tmj");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(fight.ready());
    // Missing files are reported on standard output, which is why output is captured around the
    // fight's construction.
    EXPECT_NE(printed.find("The file has not been found..."), std::string::npos);
    EXPECT_EQ(fight.boss->getId(), "BossOgre1");
    EXPECT_EQ(fight.bossAnimation->framesPerRow, std::vector<int>{1});
    // The missing sheet shows as a placeholder checker of the map object's size, one still frame.
    EXPECT_EQ(fight.bossAnimation->getSprite()->getTextureRect(), sf::IntRect(0, 0, 128, 128));
    const sf::Image sheet = fight.bossAnimation->getSprite()->getTexture()->copyToImage();
    EXPECT_EQ(sheet.getSize(), sf::Vector2u(128, 128));
    // Magenta at the corner and black eight pixels along mark the placeholder checker rather than
    // a loaded sheet.
    EXPECT_EQ(sheet.getPixel(0, 0), sf::Color::Magenta);
    EXPECT_EQ(sheet.getPixel(8, 0), sf::Color::Black);

    // Each frame is drawn as well as stepped, so the placeholder texture goes through rendering
    // until the first heart is thrown or framesToFirstDecision frames pass.
    for (int frame = 0; frame < framesToFirstDecision && !fight.charm->active; ++frame) {
        fight.harness.step(1, BossFight::dt);
        fight.harness.drawFrame();
    }
    EXPECT_TRUE(fight.charm->active);
}

// Run from a folder without the game's assets: every sheet of the abilities is missing.
TEST(BossAssembly, MissingAbilitySheetsAreReportedAndTheBossStillDecides)
{
    REQUIRE_DISPLAY();
    const auto home = std::filesystem::current_path();
    const auto bare = std::filesystem::temp_directory_path() / "quillmere_boss_no_assets";
    std::filesystem::create_directories(bare);
    // Changing the working directory makes every relative asset path miss. It is restored right
    // after init, so the checks below and later tests run from the usual folder.
    std::filesystem::current_path(bare);

    auto boss = makeNamedObject("Boss1");
    auto player = makeNamedObject("Player1");
    // The boss sits at the origin and the player 400 pixels to her right, each with nothing but a
    // transformation.
    boss->addComponent(std::make_shared<TransformationCP>(sf::Vector2f(0.f, 0.f), boss, "BossTransformationCP"));
    player->addComponent(
        std::make_shared<TransformationCP>(sf::Vector2f(400.f, 0.f), player, "PlayerTransformationCP"));
    for (const auto& object : {boss, player})
        object->getComponent<TransformationCP>()->init();
    auto scheduler = std::make_shared<BossAttackCP>(boss, "BossAttackCP", player);
    boss->addComponent(scheduler);

    testing::internal::CaptureStdout();
    scheduler->init();
    const std::string printed = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(home);

    // Each search starts one character past the last hit. Three hits mean one report for each
    // missing ability sheet.
    std::size_t messages = 0;
    for (auto at = printed.find("The file has not been found..."); at != std::string::npos;
         at = printed.find("The file has not been found...", at + 1))
        ++messages;
    EXPECT_EQ(messages, 3u);

    auto charm = abilityOf<CharmBA>(*scheduler);
    // update is called on the scheduler alone, with no level around it, until the charm fires or
    // framesToFirstDecision frames pass.
    for (int frame = 0; frame < framesToFirstDecision && !charm->active; ++frame)
        scheduler->update(BossFight::dt);
    EXPECT_TRUE(charm->active);
    EXPECT_TRUE(charm->indicator->visible);
    // With the boss at the origin, the expected direction is the player's whole offset, (400, 0).
    EXPECT_EQ(charm->direction, sf::Vector2f(400.f, 0.f));
    // Clearing the asset manager leaves no texture or failure from the bare folder cached for
    // other tests.
    AssetManager::clear();
}

} // namespace
