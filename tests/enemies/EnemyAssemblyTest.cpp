/*
 * Checks how the level builder turns a Tiled spawner object into an enemy or a spawner. The
 * enemy's components and their values come from the object's properties. A kind's texture is
 * shared by every enemy of that kind. A missing file gets a checker placeholder, and an unknown
 * kind gets one frame per row. The fixture clears the asset manager before and after each test, so
 * a texture loaded in one test cannot decide another. It also registers a 14-row frame table for
 * Skeleton that the builder reads.
 */
#include "core/AssetManager.hpp"
#include "enemies/SpawnerCP.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "enemies/GraveCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

using tiled::PropertyType;

// Each of the four property helpers sets the name, the type and only the value field that matches
// that type.
tiled::Property text(const std::string& name, const std::string& value)
{
    tiled::Property property;
    property.name = name;
    property.type = PropertyType::String;
    property.stringValue = value;
    return property;
}

tiled::Property integer(const std::string& name, long long value)
{
    tiled::Property property;
    property.name = name;
    property.type = PropertyType::Int;
    property.intValue = value;
    return property;
}

tiled::Property real(const std::string& name, double value)
{
    tiled::Property property;
    property.name = name;
    property.type = PropertyType::Float;
    property.floatValue = value;
    return property;
}

tiled::Property flag(const std::string& name, bool value)
{
    tiled::Property property;
    property.name = name;
    property.type = PropertyType::Bool;
    property.boolValue = value;
    return property;
}

// Kind, texture path and mass are parameters so tests can vary them. LayerNr 99 is there so that a
// test can show the object's own layer number is ignored.
tiled::Object spawnerObject(const std::string& kind = "Skeleton",
                            const std::string& texture = "Assets\\Textures\\skeleton.png", double mass = 2.0)
{
    tiled::Object object;
    object.x = 96;
    object.y = 160;
    object.properties.list = {text("ObjectGroup", "Spawner"), text("SpawnerNr", "3"),       text("EnemyNr", "1"),
                              text("EnemyName", kind),        integer("MaxEnemies", 2),     real("SpawnTime", 4.0),
                              text("EnemyTexture", texture),  integer("AnimationSpeed", 9), integer("Velocity", 70),
                              flag("isTrigger", true),        real("Mass", mass),           integer("Health", 60),
                              integer("LayerNr", 99)};
    return object;
}

// Its LayerNr of 4 is the one the enemy's render component is expected to use.
tiled::Layer objectLayer()
{
    tiled::Layer layer;
    layer.type = "objectgroup";
    layer.properties.list = {integer("LayerNr", 4)};
    return layer;
}

// Redirects a stream for the life of the object.
class Capture {
public:
    // The members are declared with buffer before old, so buffer already exists when old's
    // initialiser swaps in its streambuf. Reordering the declarations would hand the stream an
    // unconstructed buffer. The destructor puts the saved streambuf back.
    explicit Capture(std::ostream& stream) : target(stream), old(stream.rdbuf(buffer.rdbuf())) {}
    ~Capture() { target.rdbuf(old); }
    std::string text() const { return buffer.str(); }

private:
    std::ostream& target;
    std::ostringstream buffer;
    std::streambuf* old;
};

class EnemyAssembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        AssetManager::clear();
        // The widest row here has 18 frames and there are 14 rows; the placeholder size checked
        // later is built from these two numbers.
        level.builder.animationFrames["Skeleton"] = {11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};
    }
    void TearDown() override { AssetManager::clear(); }

    GameplayState level;
};

// The mass passed is 0.0, yet a RigidBodyCP is still expected. The base damage of 25 comes from no
// property of the object.
TEST_F(EnemyAssembly, BuildsTheSevenTemplateComponentsFromTheSpawnersProperties)
{
    auto enemy =
        level.builder.createEnemy(spawnerObject("Skeleton", "Assets\\Textures\\skeleton.png", 0.0), objectLayer(), "1");
    ASSERT_TRUE(enemy);
    // The id is the EnemyName property followed by the third argument, "1".
    EXPECT_EQ(enemy->getId(), "Skeleton1");
    std::vector<std::string> ids;
    for (const auto& component : enemy->getAllComponents())
        ids.push_back(component->getId());
    EXPECT_EQ(ids, (std::vector<std::string>{"EnemySpriteCP", "EnemyTransformationCP", "EnemyCollisionCP",
                                             "EnemyRigidBodyCP", "EnemyRenderCP", "EnemyStatsCP", "HealthbarCP"}));

    const auto& sheet = AssetManager::getLoadedTexture("SkeletonTexture");
    auto animation = enemy->getComponent<EnemyAnimationCP>();
    EXPECT_EQ(animation->getSprite()->getTexture(), &sheet);
    EXPECT_EQ(animation->framesPerRow, level.builder.animationFrames["Skeleton"]);
    EXPECT_FLOAT_EQ(animation->animationSpeed, 9.f);
    EXPECT_EQ(animation->animationType, 0);

    auto transformation = enemy->getComponent<TransformationCP>();
    EXPECT_EQ(transformation->startPosition, sf::Vector2f(96.f, 160.f));
    EXPECT_FLOAT_EQ(transformation->getBaseSpeed(), 70.f);
    EXPECT_FLOAT_EQ(transformation->forcedSpeed, 70.f);

    // The collider starts as the whole sheet, before any frame is cut out of it.
    auto collider = enemy->getComponent<RectCollisionCP>();
    EXPECT_EQ(collider->size, sf::Vector2f(sheet.getSize()));
    EXPECT_FLOAT_EQ(collider->scale, 0.8f);
    EXPECT_TRUE(collider->solid);

    EXPECT_TRUE(enemy->hasComponent<RigidBodyCP>());

    // The layer's number, not the one the object itself carries.
    EXPECT_EQ(enemy->getComponent<SpriteRenderCP>()->getLayer(), 4);

    auto stats = enemy->getComponent<StatsCP>();
    EXPECT_EQ(stats->maxHealth, 60);
    EXPECT_EQ(stats->baseDamage, 25);
    EXPECT_EQ(stats->kind, "Enemy");
    EXPECT_EQ(enemy->getComponent<HealthbarCP>()->getSprite()->getTexture(),
              AssetManager::getTexture("healthbar").get());
}

// The second enemy names a different file but still gets the first one's texture. 864 x 672 is 18
// by 14 cells of 48 px, the table's widest row by its row count.
TEST_F(EnemyAssembly, EveryEnemyOfAKindSharesTheFirstSpawnersTexture)
{
    auto first =
        level.builder.createEnemy(spawnerObject("Skeleton", "Assets\\Textures\\skeleton.png"), objectLayer(), "1");
    auto second =
        level.builder.createEnemy(spawnerObject("Skeleton", "Assets\\Textures\\player.png"), objectLayer(), "2");
    EXPECT_EQ(second->getComponent<EnemyAnimationCP>()->getSprite()->getTexture(),
              first->getComponent<EnemyAnimationCP>()->getSprite()->getTexture());
    EXPECT_EQ(AssetManager::getTexture("SkeletonTexture")->getSize(), sf::Vector2u(864, 672));
}

// The store's message goes to std::cout, not to sf::err, so that is the stream captured here.
TEST_F(EnemyAssembly, AMissingTextureGivesAPlaceholderOfTheSpawnersSizeAndTheStoresMessage)
{
    Capture out(std::cout);
    auto enemy =
        level.builder.createEnemy(spawnerObject("Skeleton", "Assets\\Textures\\no_such_sheet.png"), objectLayer(), "1");
    ASSERT_TRUE(enemy);
    EXPECT_NE(out.text().find("The file has not been found..."), std::string::npos);
    // A checker sheet laid out like the real one: a cell of the spawner's 32 x 32 per frame.
    const auto& sheet = *enemy->getComponent<EnemyAnimationCP>()->getSprite()->getTexture();
    // The table's 18 frames in its widest row by its 14 rows, each cell 32 px, give the size
    // checked here.
    EXPECT_EQ(sheet.getSize(), sf::Vector2u(32 * 18, 32 * 14));
    EXPECT_EQ(sheet.copyToImage().getPixel(0, 0), sf::Color::Magenta);
    for (const auto& component : enemy->getAllComponents())
        component->init();
    for (const auto& component : enemy->getAllComponents())
        component->update(0.016f);
    // After one update the sprite shows a single 32 px frame, and the collider follows it: 32 ×
    // 0.8 = 25.6 px.
    EXPECT_EQ(enemy->getComponent<EnemyAnimationCP>()->getSprite()->getTextureRect().width, 32);
    EXPECT_EQ(enemy->getComponent<RectCollisionCP>()->bounds.width, 32.f * 0.8f);
}

// The two Ghost enemies are built in a row, but the captured text must hold exactly one newline,
// at its end, so the warning is written only once.
TEST_F(EnemyAssembly, AKindWithoutFramesGetsOneFramePerRowAndOneMessage)
{
    Capture err(sf::err());
    auto first = level.builder.createEnemy(spawnerObject("Ghost"), objectLayer(), "1");
    auto second = level.builder.createEnemy(spawnerObject("Ghost"), objectLayer(), "11");
    const std::string message = err.text();
    EXPECT_NE(message.find("Ghost"), std::string::npos);
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;

    for (const auto& enemy : {first, second}) {
        auto animation = enemy->getComponent<EnemyAnimationCP>();
        EXPECT_EQ(animation->maxFrames, 1);
        // The fallback table has 12 rows of one frame each.
        EXPECT_EQ(animation->framesPerRow, std::vector<int>(12, 1));
        for (const auto& component : enemy->getAllComponents())
            component->init();
        // Every row an enemy's animation can select, the death rows included, is in the table.
        for (const int type : {0, 3, 5, 9, 11}) {
            animation->animationType = type;
            // Half a second would move a multi-frame row along, but with one frame per row the
            // index must stay at 0.
            animation->update(0.5f);
            EXPECT_EQ(animation->frameIndex, 0);
        }
    }
}

TEST_F(EnemyAssembly, ASpawnerHoldsTwoEnemiesNamedAfterItsEnemyNumber)
{
    // The world already holds a Map object, so the new spawner is the second entry and the last
    // one.
    level.world.add(std::make_shared<GameObject>("Map"));
    // The grid size, the blocked cells and the tile size are passed straight through into the
    // SpawnerCP fields checked below.
    level.builder.createSpawner(spawnerObject(), objectLayer(), {6, 9}, {{0, 1}, {2, 3}}, 32);
    ASSERT_EQ(level.world.list().size(), 2u);
    const auto& spawner = level.world.list().back();
    // The spawner's id is "Spawner" followed by the SpawnerNr property, "3".
    EXPECT_EQ(spawner->getId(), "Spawner3");
    // The spawner, and its grave drawn under the characters.
    ASSERT_EQ(spawner->getAllComponents().size(), 3u);
    EXPECT_TRUE(spawner->hasComponent<GraveCP>());
    auto component = spawner->getComponent<SpawnerCP>();
    ASSERT_TRUE(component);
    EXPECT_EQ(component->getId(), "SpawnerCP");
    // Both enemies belong to EnemyNr "1" and get the ids Skeleton1 and Skeleton11.
    EXPECT_EQ(component->enemies[0]->getId(), "Skeleton1");
    EXPECT_EQ(component->enemies[1]->getId(), "Skeleton11");
    EXPECT_EQ(component->enemyName, "Skeleton");
    EXPECT_EQ(component->maxEnemies, 2);
    EXPECT_FLOAT_EQ(component->spawnTime, 4.f);
    EXPECT_EQ(component->gridSize, std::make_pair(6, 9));
    EXPECT_EQ(component->blockedCells, (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));
    EXPECT_EQ(component->tileSize, 32);
    EXPECT_EQ(spawner->world(), &level.world);
}

// The grave rests while its spawner waits, stirs in the last three quarters of a second before a
// release, opens as the skeleton comes out, and rests again while both skeletons are out.
TEST_F(EnemyAssembly, TheGraveStirsAMomentBeforeItsSkeletonRises)
{
    level.world.add(std::make_shared<GameObject>("Map"));
    level.builder.createSpawner(spawnerObject(), objectLayer(), {6, 9}, {}, 32);
    const auto spawner = level.world.list().back();
    auto grave = spawner->getComponent<GraveCP>();
    auto slots = spawner->getComponent<SpawnerCP>();
    ASSERT_TRUE(grave && slots);
    grave->init();
    struct Step {
        const char* name;
        float timer;
        int out;
        bool stirring;
        int frame; // -1: either stirring frame
    };
    // Spawn time is 4 s, so stirring starts at 4 − 0.75 = 3.25 s. A timer of 3.2 therefore rests,
    // and 3.3 or 3.9 stirs. When both slots are out, 3.9 rests because nothing is left to release.
    const Step steps[] = {
        {"waiting", 1.f, 0, false, GraveCP::Resting},
        {"just before the stir", 3.2f, 0, false, GraveCP::Resting},
        {"stirring", 3.3f, 0, true, -1},
        {"released", 0.f, 1, false, GraveCP::Opening},
        {"after the opening", 0.5f, 1, false, GraveCP::Resting},
        {"second stirring", 3.9f, 1, true, -1},
        {"second released", 0.f, 2, false, GraveCP::Opening},
        {"both out: nothing to release", 3.9f, 2, false, GraveCP::Resting},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Each step sets the spawner's timer and slot flags directly, and only the grave is
        // updated.
        slots->timer = step.timer;
        slots->firstSlotActive = step.out >= 1;
        slots->secondSlotActive = step.out >= 2;
        // A few frames at that moment; the opening lasts longer than these.
        for (int frame = 0; frame < 3; ++frame)
            grave->update(1.f / 60.f);
        const bool stirring = grave->frame() == GraveCP::StirringA || grave->frame() == GraveCP::StirringB;
        EXPECT_EQ(stirring, step.stirring);
        if (step.frame >= 0) {
            EXPECT_EQ(grave->frame(), step.frame);
        }
        // An extra half second finishes the opening, so the next step starts from rest.
        if (step.frame == GraveCP::Opening)
            grave->update(0.5f);
    }
    // Grave frames lie side by side in one row, so each frame's left edge is its index times the
    // frame width.
    EXPECT_EQ(grave->getSprite()->getTextureRect().left, grave->frame() * grave->getSprite()->getTextureRect().width);
}

// No Map is added here, so the world must stay completely empty when a spawner is skipped.
TEST_F(EnemyAssembly, ASpawnerWithoutAPropertyIsSkipped)
{
    for (const char* missing : {"EnemyNr", "SpawnTime", "Health", "EnemyTexture"}) {
        tiled::Object object = spawnerObject();
        auto& list = object.properties.list;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.name == missing; }),
                   list.end());
        // The capture is scoped to one iteration, so each error message is checked for the
        // property removed in that iteration.
        Capture err(sf::err());
        level.builder.createSpawner(object, objectLayer(), {6, 9}, {}, 32);
        EXPECT_TRUE(level.world.list().empty()) << missing;
        EXPECT_NE(err.text().find(missing), std::string::npos) << missing;
    }
}

} // namespace
