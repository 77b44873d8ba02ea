/*
 * Checks how the level's builder turns a map object's properties into a player or a boundary game
 * object. Each test starts from hero() or a hand-made tiled::Object, changes it with erase or
 * replace, calls createPlayer or createBoundary with a layer, and then reads the single object
 * left in level.world. The fixture gives the layer a LayerNr of 3 and registers the Player1 row
 * lengths before each test, then resets the Locator afterwards. The texture checks also read
 * AssetManager, whose cache lasts across calls within a test.
 */
#include "core/AssetManager.hpp"
#include "core/Locator.hpp"
#include "core/GameStateManager.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

tiled::Property intProperty(const std::string& name, long long value)
{
    tiled::Property property;
    property.name = name;
    property.type = tiled::PropertyType::Int;
    property.intValue = value;
    return property;
}

tiled::Property floatProperty(const std::string& name, double value)
{
    tiled::Property property;
    property.name = name;
    property.type = tiled::PropertyType::Float;
    property.floatValue = value;
    return property;
}

tiled::Property boolProperty(const std::string& name, bool value)
{
    tiled::Property property;
    property.name = name;
    property.type = tiled::PropertyType::Bool;
    property.boolValue = value;
    return property;
}

// No type is set, so the property keeps the type of a default tiled::Property; only name and
// stringValue are filled.
tiled::Property stringProperty(const std::string& name, const std::string& value)
{
    tiled::Property property;
    property.name = name;
    property.stringValue = value;
    return property;
}

// The hero of the fixture maps, 48 x 48 at (96, 64).
tiled::Object hero()
{
    tiled::Object object;
    object.x = 96;
    object.y = 64;
    object.width = 48;
    object.height = 48;
    object.properties.list = {
        stringProperty("ObjectGroup", "Player"),
        intProperty("PlayerNr", 1),
        stringProperty("PlayerTexture", "Assets\\Textures\\player.png"),
        intProperty("Velocity", 200),
        intProperty("AnimationSpeed", 10),
        boolProperty("isTrigger", true),
        floatProperty("Mass", 2.0),
        intProperty("AttackRange", 1000),
        intProperty("Health", 100),
        intProperty("Damage", 25),
    };
    return object;
}

// Removes only the first property with that name and returns at once, since erase invalidates the
// iterator; a missing name leaves the list unchanged.
void erase(tiled::Object& object, const std::string& name)
{
    auto& list = object.properties.list;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->name == name) {
            list.erase(it);
            return;
        }
}

// The new property always ends up last in the list. A name that was absent, such as ControllerNr
// on the hero, is simply appended.
void replace(tiled::Object& object, const tiled::Property& property)
{
    erase(object, property.name);
    object.properties.list.push_back(property);
}

class PlayerAssembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is the layer number the render component is expected to report in the layer checks
        // below.
        layer.properties.list = {intProperty("LayerNr", 3)};
        // Ten rows with a widest of 15 frames. On the 720 x 480 sheet this gives 720 / 15 = 48 by
        // 480 / 10 = 48 cells.
        level.builder.animationFrames["Player1"] = {15, 15, 8, 8, 11, 11, 15, 15, 15, 15};
    }
    void TearDown() override { Locator::reset(); }

    GameplayState level;
    tiled::Layer layer;
};

} // namespace

TEST_F(PlayerAssembly, BuildsFromThePropertiesOrSkipsAnObjectThatLacksOne)
{
    struct Case {
        const char* name;
        std::function<void(tiled::Object&)> change;
        std::string id; // empty: nothing is built
    };
    // The expected ids show the player number added to the character '0'. Number 1 gives
    // "Player1", 0 gives "Player0", and 10 gives the next character, ':'.
    const Case cases[] = {
        // The pad that plays is the one used last: a controller number picks none.
        {"a hero needs no controller", [](tiled::Object&) {}, "Player1"},
        {"a hero with one", [](tiled::Object& o) { replace(o, intProperty("ControllerNr", 1)); }, "Player1"},
        {"no velocity", [](tiled::Object& o) { erase(o, "Velocity"); }, ""},
        {"no texture property", [](tiled::Object& o) { erase(o, "PlayerTexture"); }, ""},
        {"player number 10", [](tiled::Object& o) { replace(o, intProperty("PlayerNr", 10)); }, "Player:"},
        {"player number 0", [](tiled::Object& o) { replace(o, intProperty("PlayerNr", 0)); }, "Player0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case leaves only this case's object in the list, so size and front refer to
        // it.
        level.world.clear();
        tiled::Object object = hero();
        c.change(object);
        level.builder.createPlayer(object, layer);
        if (c.id.empty()) {
            EXPECT_TRUE(level.world.list().empty());
            continue;
        }
        ASSERT_EQ(level.world.list().size(), 1u);
        const auto player = level.world.list().front();
        EXPECT_EQ(player->getId(), c.id);
        // A built player always carries the same 13 components, whether or not it has a controller
        // number.
        EXPECT_EQ(player->getAllComponents().size(), 13u);
    }
}

TEST_F(PlayerAssembly, ReadsTheSheetOnceAndSurvivesAMissingOne)
{
    level.builder.createPlayer(hero(), layer);
    // The sheet is cached under the property's name, not its path. So the second build must hand
    // back the same texture pointer instead of loading it again.
    const auto sheet = AssetManager::getTexture("PlayerTexture");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->getSize(), sf::Vector2u(720, 480));
    level.builder.createPlayer(hero(), layer);
    EXPECT_EQ(AssetManager::getTexture("PlayerTexture"), sheet);

    // Clearing the cache makes the next build look up the missing path instead of reusing the
    // loaded sheet.
    AssetManager::clear();
    tiled::Object lost = hero();
    replace(lost, stringProperty("PlayerTexture", "Assets\\Textures\\no_such_sheet.png"));
    level.builder.createPlayer(lost, layer);
    // The world was not cleared, so the two earlier heroes are still in it. The newest one is
    // last.
    ASSERT_EQ(level.world.list().size(), 3u);
    const auto player = level.world.list().back();
    // All components are initialised, then updated once, before the sprite's rectangle and texture
    // are read.
    for (const auto& component : player->getAllComponents())
        component->init();
    for (const auto& component : player->getAllComponents())
        component->update(1.f / 64.f);
    // The missing sheet shows as a checker: each frame the map object's 48 x 48, magenta first.
    const sf::Sprite& sprite = *player->getComponent<PlayerAnimationCP>()->getSprite();
    EXPECT_EQ(sprite.getTextureRect().width, 48);
    EXPECT_EQ(sprite.getTextureRect().height, 48);
    // The fallback sheet is sized like a real one: the 48 x 48 cell times the widest row (15) by
    // the row count (10).
    EXPECT_EQ(sprite.getTexture()->getSize(), sf::Vector2u(48 * 15, 48 * 10));
    EXPECT_EQ(sprite.getTexture()->copyToImage().getPixel(0, 0), sf::Color::Magenta);
}

TEST_F(PlayerAssembly, ColliderTakesTheObjectsBoxAndTheRendererItsLayer)
{
    level.builder.createPlayer(hero(), layer);
    ASSERT_EQ(level.world.list().size(), 1u);
    const auto player = level.world.list().front();
    EXPECT_EQ(player->getComponent<TransformationCP>()->startPosition, sf::Vector2f(96.f, 64.f));
    EXPECT_EQ(player->getComponent<TransformationCP>()->getBaseSpeed(), 200.f);
    EXPECT_EQ(player->getComponent<RectCollisionCP>()->size, sf::Vector2f(48.f, 48.f));
    EXPECT_EQ(player->getComponent<PlayerAnimationCP>()->framesPerRow, level.builder.animationFrames["Player1"]);
    EXPECT_EQ(player->getComponent<PlayerAnimationCP>()->animationSpeed, 10.f);
    EXPECT_EQ(player->getComponent<SpriteRenderCP>()->getLayer(), 3);
}

TEST(BoundaryAssembly, WallIsACollisionTransformationAndBodyNamedAfterIt)
{
    GameplayState level;
    tiled::Object object;
    object.x = 320;
    object.y = 32;
    object.width = 64;
    object.height = 256;
    object.properties.list = {stringProperty("Name", "North"), boolProperty("isTrigger", true)};
    level.builder.createBoundary(object, tiled::Layer());
    ASSERT_EQ(level.world.list().size(), 1u);
    const auto wall = level.world.list().front();
    // The id is "Boundary" followed by the Name property.
    EXPECT_EQ(wall->getId(), "BoundaryNorth");

    std::vector<std::string> ids;
    for (const auto& component : wall->getAllComponents())
        ids.push_back(component->getId());
    EXPECT_EQ(ids, (std::vector<std::string>{"BoundaryCollisionCP", "EnemyTransformationCP", "BoundaryNorth"}));
    const auto collider = wall->getComponent<RectCollisionCP>();
    // The collider is solid even though the map marks isTrigger as true.
    EXPECT_TRUE(collider->solid);
    EXPECT_EQ(collider->size, sf::Vector2f(64.f, 256.f));
    EXPECT_TRUE(wall->hasComponent<RigidBodyCP>());

    level.world.clear();
    // This removes isTrigger, the last property in the list. Without it createBoundary adds
    // nothing to the world.
    object.properties.list.pop_back();
    level.builder.createBoundary(object, tiled::Layer());
    EXPECT_TRUE(level.world.list().empty());
}
