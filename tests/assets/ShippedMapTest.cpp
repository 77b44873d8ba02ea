/*
 * Parses the shipped level file and checks it against fixed tables: every object is an instance of
 * its kind's template file, the object counts per group match, the player, boss and each spawner
 * sit at exact positions with exact typed properties, and the wall rectangles have unique names
 * and cover a fixed number of tile cells. Properties are turned into "type value" strings so
 * expected values can be written as plain string maps and compared in one check. objectsOf selects
 * objects by their ObjectGroup property across all layers, in file order.
 */
#include "map/ObjectSchema.hpp"
#include "map/TiledMap.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path shippedMap = fs::path(QUILLMERE_SOURCE_DIR) / "Assets" / "game.tmj";

// A property as "type value", so that a table can hold the expected ones.
std::string typedValue(const tiled::Property& property)
{
    // Numbers go through ostream formatting, so a float 1.0 prints as "1" and the table writes it
    // as "float 1".
    std::ostringstream text;
    text << tiled::typeName(property.type) << " ";
    switch (property.type) {
    case tiled::PropertyType::Int:
        text << property.intValue;
        break;
    case tiled::PropertyType::Float:
        text << property.floatValue;
        break;
    case tiled::PropertyType::Bool:
        text << (property.boolValue ? "true" : "false");
        break;
    // Every type other than Int, Float and Bool is printed through stringValue.
    default:
        text << property.stringValue;
        break;
    }
    return text.str();
}

// Keyed by property name in a sorted map, so the comparison ignores property order; a repeated
// name keeps only its last value.
std::map<std::string, std::string> typedValues(const tiled::Object& object)
{
    std::map<std::string, std::string> values;
    for (const auto& property : object.properties.list)
        values[property.name] = typedValue(property);
    return values;
}

// Returned pointers point into map and are valid only while it lives; the order is layer order,
// then object order within each layer.
std::vector<const tiled::Object*> objectsOf(const tiled::TiledMap& map, const std::string& group)
{
    std::vector<const tiled::Object*> found;
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects)
            if (object.properties.getString("ObjectGroup") == group)
                found.push_back(&object);
    return found;
}

class ShippedMap : public ::testing::Test {
protected:
    // map is built when the fixture is constructed, before SetUp; a failed assertion here stops
    // the test body from running on a bad parse.
    void SetUp() override { ASSERT_EQ(map.status, tiled::ParseStatus::OK) << map.error; }
    const tiled::TiledMap map = tiled::parseMapFile(shippedMap);
};

// The level is made of the templates a designer drops from Tiled: one per kind, beside the map.
TEST_F(ShippedMap, EveryObjectIsAnInstanceOfItsKindsTemplate)
{
    int objects = 0;
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects) {
            // A spawner of an enemy kind with a template of its own (an archer's grave) is an
            // instance of that kind's template.
            const schema::ObjectKind* enemy = schema::find(object.properties.getString("EnemyName"));
            // For example, a spawner whose EnemyName is an enemy kind with a template width above
            // zero must use templates/<that kind>.tj; any other object, including a spawner of a
            // kind without a template, uses templates/<ObjectGroup>.tj.
            const std::string kind = enemy && enemy->enemy && enemy->templateWidth > 0
                                         ? enemy->name
                                         : object.properties.getString("ObjectGroup");
            EXPECT_EQ(object.templateFile, "templates/" + kind + ".tj") << object.name;
            ++objects;
        }
    // 31 equals the sum of the group counts in the next test (1+23+5+1+1).
    EXPECT_EQ(objects, 31);
}

// What the game builds, with the templates applied: the tuned level, object for object.
TEST_F(ShippedMap, ThroughItsTemplatesItHoldsTheTunedLevel)
{
    const std::map<std::string, std::size_t> counts = {
        {"Player", 1}, {"Boundary", 23}, {"Spawner", 5}, {"Boss", 1}, {"Checkpoint", 1}};
    for (const auto& [group, count] : counts)
        EXPECT_EQ(objectsOf(map, group).size(), count) << group;

    struct Character {
        const char* group;
        int x, y, width, height;
        std::map<std::string, std::string> properties;
    };
    const Character characters[] = {
        {"Player",
         800,
         672,
         48,
         48,
         {{"ObjectGroup", "string Player"},
          {"PlayerNr", "int 1"},
          {"PlayerTexture", "string Assets\\Textures\\player.png"},
          {"Velocity", "int 180"},
          {"AnimationSpeed", "int 12"},
          {"isTrigger", "bool true"},
          {"Mass", "float 1"},
          {"AttackRange", "int 1000"},
          {"ControllerNr", "int 0"},
          {"Health", "int 600"},
          {"Damage", "int 25"}}},
        {"Boss",
         2304,
         1120,
         64,
         64,
         {{"ObjectGroup", "string Boss"},
          {"BossNr", "int 1"},
          {"BossName", "string Boss"},
          {"BossTexture", "string Assets\\Textures\\boss.png"},
          {"Velocity", "int 0"},
          {"isTrigger", "bool true"},
          {"Mass", "float 0"},
          {"Health", "int 1500"},
          {"BlowDamage", "int 37"},
          {"Guarded", "bool true"},
          {"Title", "string Lady Quillmere"}}},
    };
    for (const auto& c : characters) {
        const auto found = objectsOf(map, c.group);
        ASSERT_EQ(found.size(), 1u) << c.group;
        const tiled::Object& object = *found.front();
        // Comparing as vectors reports position and size together in one failure message.
        EXPECT_EQ((std::vector<int>{object.x, object.y, object.width, object.height}),
                  (std::vector<int>{c.x, c.y, c.width, c.height}))
            << c.group;
        // Whole-map equality fails on a missing property, an extra one, a changed value or a
        // changed type.
        EXPECT_EQ(typedValues(object), c.properties) << c.group;
    }

    struct Spawner {
        const char* number;
        int x, y;
        const char* maxEnemies;
        const char* spawnTime;
    };
    const Spawner spawners[] = {
        {"1", 1536, 672, "int 2", "float 4"},   {"2", 1088, 1376, "int 2", "float 4"},
        {"3", 1888, 1152, "int 2", "float 8"},  {"4", 2240, 864, "int 1", "float 30"},
        {"5", 2240, 1440, "int 1", "float 30"},
    };
    const auto found = objectsOf(map, "Spawner");
    ASSERT_EQ(found.size(), std::size(spawners));
    // Spawners are matched to the table by index, so reordering them in the map file fails this
    // check even with the same values.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Spawner& s = spawners[i];
        const std::map<std::string, std::string> expected = {{"ObjectGroup", "string Spawner"},
                                                             {"SpawnerNr", std::string("string ") + s.number},
                                                             {"EnemyNr", "string 1"},
                                                             {"EnemyName", "string Skeleton"},
                                                             {"MaxEnemies", s.maxEnemies},
                                                             {"SpawnTime", s.spawnTime},
                                                             {"EnemyTexture", "string Assets\\Textures\\skeleton.png"},
                                                             {"AnimationSpeed", "int 10"},
                                                             {"Velocity", "int 90"},
                                                             {"isTrigger", "bool false"},
                                                             {"Mass", "float 1"},
                                                             {"Health", "int 75"},
                                                             {"Releases", "int 6"}};
        EXPECT_EQ((std::vector<int>{found[i]->x, found[i]->y, found[i]->width, found[i]->height}),
                  (std::vector<int>{s.x, s.y, 48, 48}))
            << s.number;
        EXPECT_EQ(typedValues(*found[i]), expected) << s.number;
    }

    // The walls' rectangles: distinct names, each its own, and together every wall cell once.
    long long wallCells = 0;
    std::map<std::string, int> names;
    for (const tiled::Object* wall : objectsOf(map, "Boundary")) {
        const std::string name = wall->properties.getString("Name");
        EXPECT_EQ(name, wall->name);
        // The count reaches 2 at a name's second occurrence, so each duplicate fails once.
        EXPECT_EQ(++names[name], 1) << name;
        EXPECT_TRUE(wall->properties.getBool("isTrigger")) << name;
        // Three properties in all, leaving no room for anything beyond these checks and the
        // ObjectGroup that selected it.
        EXPECT_EQ(wall->properties.list.size(), 3u) << name;
        // Integer division counts whole tiles, e.g. a 64×320 wall on 32-pixel tiles is 2×10 = 20
        // cells, and a partial tile is dropped.
        wallCells += static_cast<long long>(wall->width / map.tileWidth) * (wall->height / map.tileHeight);
    }
    EXPECT_EQ(wallCells, 5349);
}

} // namespace
