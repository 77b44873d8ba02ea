#include "support/LevelHarness.hpp"

#include "characters/GameSettings.hpp"
#include "characters/Kinds.hpp"
#include "enemies/AISpriteUpdateCP.hpp"
#include "enemies/WayFinderCP.hpp"
#include "enemies/ControllerCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/EnemyBrains.hpp"
#include "enemies/SpawnerCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "level/KindRegistry.hpp"
#include "level/LevelBuilder.hpp"
#include "level/LevelDifficulty.hpp"
#include "map/MapChecker.hpp"
#include "map/ObjectSchema.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// enemy_kind.tmj is enemy_chase.tmj (hero of health 1000 left of a wall, a spawner right of it
// releasing one enemy a second) with a spawner that names "Wisp", a kind the game does not
// have: this test adds it to the schema, and nothing else, and plays the level.
namespace {

constexpr float frame = 1.f / 60.f;
constexpr int wispDamage = 40;
constexpr int wispReach = 300;
const std::vector<int> wispFrames = {8, 8, 8, 8, 8, 8, 4, 4, 8, 8, 8, 8, 8, 8};

schema::ObjectKind wisp()
{
    schema::ObjectKind kind;
    kind.name = "Wisp";
    kind.textureProperty = "EnemyTexture";
    kind.frames = wispFrames;
    kind.animatedName = "Wisp";
    kind.enemy = true;
    kind.strikeDamage = wispDamage;
    kind.strikeRange = wispReach;
    return kind;
}

// The kind is known while the object lives, and only then.
struct WispRegistered {
    WispRegistered() { schema::registerKind(wisp()); }
    ~WispRegistered() { schema::unregisterKind("Wisp"); }
};

std::vector<std::string> animationProblems(const std::filesystem::path& map)
{
    std::vector<std::string> found;
    for (const auto& line : MapChecker(tiled::parseMapFile(map), map, QUILLMERE_SOURCE_DIR).run())
        if (line.find("animation table") != std::string::npos || line.find("must contain") != std::string::npos)
            found.push_back(line);
    return found;
}

TEST(EnemyKind, ASchemaEntryAloneMakesAnEnemyThatIsReleasedChasesAndStrikesWithItsOwnBlow)
{
    const std::filesystem::path map = LevelHarness::fixtureFolder() / "enemy_kind.tmj";
    {
        const WispRegistered registered;
        EXPECT_EQ(animationProblems(map), std::vector<std::string>());

        LevelHarness harness("enemy_kind.tmj");
        const auto player = harness.find("Player");
        const auto spawner = harness.find("Spawner")->getComponent<SpawnerCP>();
        const auto wispOne = spawner->enemies[0];
        EXPECT_EQ(wispOne->getId(), "Wisp1");
        EXPECT_EQ(wispOne->getComponent<EnemyAnimationCP>()->framesPerRow, wispFrames);

        const auto& objects = harness.gameplay->world.list();
        const auto inLevel = [&] { return std::find(objects.begin(), objects.end(), wispOne) != objects.end(); };
        const auto distance = [&] {
            const sf::Vector2f d = wispOne->getComponent<TransformationCP>()->getPosition() -
                                   player->getComponent<TransformationCP>()->getPosition();
            return std::hypot(d.x, d.y);
        };
        float released = -1.f;
        bool struck = false;
        for (int frames = 0; frames < 20 * 60 && !struck; ++frames) {
            harness.step(1, frame);
            if (released < 0.f && inLevel())
                released = distance();
            const auto attack = wispOne->getComponent<EnemyAttackCP>();
            struck = inLevel() && attack && attack->attacking && attack->attackTimer <= frame * 1.5f;
        }
        ASSERT_TRUE(struck);
        // It came from behind the wall to the hero, and struck within its own reach.
        EXPECT_GT(released, 250.f);
        EXPECT_LT(distance(), released / 2.f);
        EXPECT_EQ(wispOne->getComponent<EnemyAttackCP>()->range, wispReach);
        // The hero takes the blow scaled by the difficulty.
        const float factor = LevelDifficulty::of(GameSettings::current().difficulty).damageTaken;
        const int blow = std::max(1, static_cast<int>(std::lround(static_cast<float>(wispDamage) * factor)));
        EXPECT_EQ(player->getComponent<StatsCP>()->health, 1000 - blow);
    }
    // Without its entry the checker knows no such enemy.
    const std::vector<std::string> unknown = animationProblems(map);
    ASSERT_FALSE(unknown.empty());
    EXPECT_NE(unknown[0].find("expected one of \"Skeleton\" or \"Archer\""), std::string::npos) << unknown[0];
}

// A kind that brings its own body and mind, as a new kind's folder registers them: the spawner
// builds a wisp with the wisp's body (a frailer one) and gives it the wisp's mind (it follows
// the hero and never strikes).
TEST(EnemyKind, ASpawnerBuildsTheKindItNamesWithThatKindsBodyAndMind)
{
    constexpr int wispHealth = 7;
    const WispRegistered registered;
    KindRegistry::shared().addEnemyBody("Wisp", [](LevelBuilder& builder, const tiled::Object& spawner,
                                                   const tiled::Layer& layer, const std::string& suffix) {
        auto wisp = builder.createEnemy(spawner, layer, suffix);
        wisp->getComponent<StatsCP>()->maxHealth = wispHealth;
        return wisp;
    });
    EnemyBrains::shared().add("Wisp", [](const std::shared_ptr<GameObject>& enemy, const BrainSetting& setting) {
        // The skeleton's mind without its blow.
        const WayFinderCP::Grid grid(static_cast<std::size_t>(setting.gridSize.first),
                                     std::vector<int>(static_cast<std::size_t>(setting.gridSize.second), 0));
        enemy->addComponent(std::make_shared<ControllerCP>(enemy, "WispControllerCP", setting.players));
        enemy->addComponent(std::make_shared<WayFinderCP>(enemy, "WispWayFinderCP", grid, setting.blockedCells,
                                                          sf::Vector2f(0.f, 0.f), setting.tileSize));
        enemy->addComponent(std::make_shared<SteeringCP>(enemy, "WispSteeringCP"));
        enemy->addComponent(std::make_shared<AISpriteUpdateCP>(enemy, "WispSpriteUpdateCP"));
    });

    LevelHarness harness("enemy_kind.tmj");
    const auto player = harness.find("Player");
    const auto wisp = harness.find("Spawner")->getComponent<SpawnerCP>()->enemies[0];
    EXPECT_TRUE(wisp->is(Kinds::named("Wisp")));
    EXPECT_TRUE(wisp->is(Kinds::enemy()));
    EXPECT_FALSE(wisp->is(Kinds::skeleton()));
    ASSERT_TRUE(wisp->hasComponent<ControllerCP>());
    EXPECT_FALSE(wisp->hasComponent<EnemyAttackCP>());

    const auto distance = [&] {
        const sf::Vector2f d = wisp->getComponent<TransformationCP>()->getPosition() -
                               player->getComponent<TransformationCP>()->getPosition();
        return std::hypot(d.x, d.y);
    };
    float released = -1.f;
    for (int frames = 0; frames < 20 * 60; ++frames) {
        harness.step(1, frame);
        if (released < 0.f && wisp->world())
            released = distance();
    }
    ASSERT_GT(released, 0.f);
    EXPECT_EQ(wisp->getComponent<StatsCP>()->health, wispHealth);
    EXPECT_LT(distance(), released / 2.f);
    EXPECT_EQ(player->getComponent<StatsCP>()->health, 1000);
}

} // namespace
