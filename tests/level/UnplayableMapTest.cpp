/*
 * Feeds fixture maps, edited as JSON, to both the map checker and the game, and expects both to
 * refuse values with which no level can be played. ChangedMaps gives each test a fresh temporary
 * folder: `write` reads a fixture, applies an edit, and saves the result there under the fixture's
 * name. `set` builds an edit that changes one property of the objects with a given name. Each test
 * parses the edited file and looks for the checker's line. It then builds a LevelHarness over the
 * folder and checks that only the "Map" object was built and that the error stream holds the line
 * and exactly one "refused".
 */
#include "map/MapChecker.hpp"
#include "map/TiledMap.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "support/ErrCapture.hpp"
#include "support/LevelHarness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A fixture map changed by a case and written into a folder of the test's own.
class ChangedMaps : public ::testing::Test {
protected:
    // The process id keeps concurrent runs apart. The constructor clears any leftovers, and the
    // destructor removes the folder after each test.
    ChangedMaps() : folder(fs::temp_directory_path() / ("quillmere_unplayable_" + std::to_string(getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ChangedMaps() override { fs::remove_all(folder); }

    // Keeping the fixture's file name lets the harness load the edited map by that name from
    // `folder`. `dump(1)` writes the JSON indented by one space.
    fs::path write(const std::string& fixture, const std::function<void(json&)>& change) const
    {
        std::ifstream in(LevelHarness::fixtureFolder() / fixture);
        json map = json::parse(in);
        change(map);
        const fs::path file = folder / fixture;
        std::ofstream(file) << map.dump(1);
        return file;
    }

    // Sets a property of the object of that name.
    static std::function<void(json&)> set(const std::string& object, const std::string& property, double value)
    {
        // Captures its arguments by value, so the edit outlives the call to `set`. It changes that
        // property on every object of that name in every object layer. When nothing matches, the
        // map is written out unchanged.
        return [=](json& map) {
            for (auto& layer : map["layers"]) {
                if (!layer.contains("objects"))
                    continue;
                for (auto& entry : layer["objects"])
                    if (entry["name"] == object)
                        for (auto& p : entry["properties"])
                            if (p["name"] == property) {
                                // Keeps the property's declared type: an int property gets the
                                // value truncated toward zero, so -5.0 becomes -5, while others
                                // keep the double.
                                if (p["type"] == "int")
                                    p["value"] = static_cast<int>(value);
                                else
                                    p["value"] = value;
                            }
            }
        };
    }

    fs::path folder;
};

// Values with which no level can be won or lost: the game refuses the map with a line naming
// the object (the level stays empty), and the checker lists the same line.
TEST_F(ChangedMaps, ValuesNoLevelCanPlayAreRefusedByTheGameAndTheChecker)
{
    struct Case {
        const char* fixture;
        const char* object;
        const char* property;
        double value;
    };
    // Each case sets one object's property to zero or a negative number.
    const Case cases[] = {
        {"boss_arena.tmj", "Boss", "Health", -5},         {"boss_arena.tmj", "Hero", "Health", 0},
        {"boss_arena.tmj", "Hero", "Damage", 0},          {"boss_arena.tmj", "Hero", "AttackRange", -1},
        {"boss_arena.tmj", "Hero", "AnimationSpeed", 0},  {"enemy_chase.tmj", "gate", "Health", 0},
        {"enemy_chase.tmj", "gate", "AnimationSpeed", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.property);
        const fs::path file = write(c.fixture, set(c.object, c.property, c.value));
        // The checker line must name both the quoted object and `property "<name>" is `, in any
        // order.
        const std::string said = std::string("\"") + c.object + "\"";
        const std::string property = std::string("property \"") + c.property + "\" is ";

        const tiled::TiledMap map = tiled::parseMapFile(file);
        ASSERT_EQ(map.status, tiled::ParseStatus::OK) << map.error;
        const auto problems = MapChecker(map, file, QUILLMERE_SOURCE_DIR).run();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
            return line.find(said) != std::string::npos && line.find(property) != std::string::npos;
        }));

        ErrCapture err;
        LevelHarness::Options options;
        options.assetRoot = folder;
        options.mapFile = c.fixture;
        LevelHarness harness(options);
        // A refused map leaves only the map object in the world: no hero, boss or other objects
        // are built.
        ASSERT_EQ(harness.level().world.list().size(), 1u);
        EXPECT_EQ(harness.level().world.list().front()->getId(), "Map");
        EXPECT_EQ(err.count(property), 1) << err.all();
        EXPECT_EQ(err.count("refused"), 1) << err.all();
    }
}

// A hero put over a wall could never move: the game refuses the map with the checker's own line
// for it (naming the boundary that holds it), and builds no level.
TEST_F(ChangedMaps, AHeroPlacedInsideAWallIsRefusedWithTheCheckersLine)
{
    // Moves every object named "Hero" to x = 440. In boss_wall.tmj the checker must then report it
    // inside the boundary "Wall".
    const fs::path file = write("boss_wall.tmj", [](json& map) {
        for (auto& layer : map["layers"])
            if (layer.contains("objects"))
                for (auto& entry : layer["objects"])
                    if (entry["name"] == "Hero")
                        entry["x"] = 440;
    });
    const tiled::TiledMap map = tiled::parseMapFile(file);
    ASSERT_EQ(map.status, tiled::ParseStatus::OK) << map.error;
    const auto problems = MapChecker(map, file, QUILLMERE_SOURCE_DIR).run();
    const auto line = std::find_if(problems.begin(), problems.end(), [](const std::string& problem) {
        return problem.find("\"Hero\"") != std::string::npos &&
               problem.find("starts inside boundary \"Wall\"") != std::string::npos;
    });
    ASSERT_NE(line, problems.end());

    ErrCapture err;
    LevelHarness::Options options;
    options.assetRoot = folder;
    options.mapFile = "boss_wall.tmj";
    LevelHarness harness(options);
    ASSERT_EQ(harness.level().world.list().size(), 1u);
    EXPECT_EQ(harness.level().world.list().front()->getId(), "Map");
    // The game must print the checker's own line verbatim, exactly once.
    EXPECT_EQ(err.count(*line), 1) << err.all();
    EXPECT_EQ(err.count("refused"), 1) << err.all();
}

} // namespace
