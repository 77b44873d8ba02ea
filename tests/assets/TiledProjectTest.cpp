#include "map/MapChecker.hpp"
#include "map/ObjectSchema.hpp"
#include "map/ObjectTemplates.hpp"
#include "map/TiledMap.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const fs::path sourceRoot = QUILLMERE_SOURCE_DIR;
const fs::path assets = sourceRoot / "Assets";
const char* const templateNames[] = {"Player", "Spawner", "Boss", "Boundary", "Checkpoint"};
// Properties that tell one object of a kind from the next; the templates hold a first value.
const char* const perObject[] = {"SpawnerNr", "Name", "MaxEnemies", "SpawnTime"};

struct Output {
    int status = -1;
    std::string text;
};

Output run(const std::string& command)
{
    Output output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output.text += buffer;
    const int status = pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

json readJson(const fs::path& path)
{
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// What Tiled runs for a command: the executable with its variables replaced, then the arguments.
std::string expanded(std::string text, const fs::path& map)
{
    const std::pair<std::string, std::string> variables[] = {{"%projectpath", assets.string()},
                                                             {"%mapfile", map.string()}};
    for (const auto& [name, value] : variables)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), "'" + value + "'");
    return text;
}

const json* command(const json& project, const std::string& name)
{
    for (const auto& entry : project.at("commands"))
        if (entry.value("name", "") == name)
            return &entry;
    return nullptr;
}

TEST(TiledProject, HasACheckAndAPlayCommandOnTheCurrentMap)
{
    const json project = readJson(assets / "quillmere.tiled-project");
    ASSERT_FALSE(project.is_discarded());
    for (const char* key :
         {"folders", "commands", "propertyTypes", "objectTypesFile", "automappingRulesFile", "extensionsPath"})
        EXPECT_TRUE(project.contains(key)) << key;
    for (const char* name : {"Check map", "Play map"}) {
        const json* entry = command(project, name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->at("enabled").get<bool>()) << name;
        EXPECT_TRUE(entry->at("saveBeforeExecute").get<bool>()) << name;
        EXPECT_NE(entry->at("arguments").get<std::string>().find("%mapfile"), std::string::npos) << name;
        // Tiled runs a full path or a name on PATH; the project's own folder makes it a full path.
        const std::string executable = entry->at("command").get<std::string>();
        ASSERT_EQ(executable.rfind("%projectpath/", 0), 0u) << name;
        const fs::path file = assets / executable.substr(std::string("%projectpath/").size());
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(access(file.c_str(), X_OK), 0) << file << " is not executable";
    }
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The templates and the project's property types are written from the game's object schema
// (quillmere-mapcheck --write-templates Assets): what is committed is what the schema says.
TEST(TiledProject, TemplatesAndPropertyTypesAreWhatTheObjectSchemaWrites)
{
    std::set<std::string> written;
    std::vector<const schema::ObjectKind*> placed = schema::placedKinds();
    // An enemy kind with a template is placed as a spawner of that kind.
    for (const auto* kind : schema::enemyTemplateKinds())
        placed.push_back(kind);
    for (const auto* kind : placed) {
        written.insert(kind->name + ".tj");
        EXPECT_EQ(fileText(assets / "templates" / (kind->name + ".tj")), objecttemplates::templateText(*kind))
            << kind->name << ": run quillmere-mapcheck --write-templates Assets";
    }
    std::set<std::string> committed;
    for (const auto& entry : fs::directory_iterator(assets / "templates"))
        committed.insert(entry.path().filename().string());
    EXPECT_EQ(committed, written);
    const std::string project = fileText(assets / "quillmere.tiled-project");
    EXPECT_EQ(project, objecttemplates::projectText(project));
    const json types = json::parse(project).at("propertyTypes");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].at("values"),
              json::array({"Player", "Boundary", "Spawner", "Boss", "Exit", "Checkpoint", "Health", "Words"}));
    EXPECT_EQ(types[1].at("values"), json::array({"Skeleton", "Archer"}));
}

// The commands name the programs of this build, whichever folder Tiled starts them from.
TEST(TiledProject, CommandsRunTheProgramsOfTheBuild)
{
    const fs::path game = QUILLMERE_GAME_EXE;
    const fs::path mapcheck = QUILLMERE_MAPCHECK_EXE;
    ASSERT_TRUE(fs::exists(game));
    ASSERT_TRUE(fs::exists(mapcheck));
    const std::string inBuild = "cd / && QUILLMERE_BIN_DIR=" + quoted(game.parent_path()) + " ";

    const Output which = run(inBuild + quoted(assets / "tiled-command.sh") + " which");
    EXPECT_EQ(which.status, 0) << which.text;
    EXPECT_EQ(which.text, mapcheck.string() + "\n" + game.string() + "\n");

    const json project = readJson(assets / "quillmere.tiled-project");
    const json* check = command(project, "Check map");
    ASSERT_NE(check, nullptr);
    const fs::path map = assets / "game.tmj";
    const Output checked = run(inBuild + expanded(check->at("command").get<std::string>(), map) + " " +
                               expanded(check->at("arguments").get<std::string>(), map));
    EXPECT_EQ(checked.status, 0) << checked.text;
    EXPECT_NE(checked.text.find("no problems found"), std::string::npos) << checked.text;
}

// Tiled's "Check map" runs quillmere-mapcheck, and says "build the game (./run.sh)" when it is
// missing: ./run.sh builds it along with the game. run.sh runs here in a copy of its folder, with
// the package check and cmake stood in for by scripts that write down what they were asked.
TEST(TiledProject, RunShBuildsBothProgramsTheCommandsRun)
{
    const fs::path folder = fs::temp_directory_path() / ("quillmere_run_sh_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "tools");
    fs::create_directories(folder / "bin");
    fs::copy_file(sourceRoot / "run.sh", folder / "run.sh");
    const fs::path asked = folder / "cmake_calls.txt";
    std::ofstream(folder / "tools" / "setup.sh") << "#!/bin/sh\nexit 0\n";
    std::ofstream(folder / "bin" / "cmake") << "#!/bin/sh\necho \"$*\" >> '" << asked.string() << "'\n";
    for (const fs::path& script : {folder / "tools" / "setup.sh", folder / "bin" / "cmake"})
        fs::permissions(script, fs::perms::owner_all);

    run("cd / && DISPLAY=:0 PATH=" + quoted(folder / "bin") + ":\"$PATH\" bash " + quoted(folder / "run.sh") +
        " --version");
    std::ifstream in(asked);
    std::string call;
    bool builtBoth = false;
    while (std::getline(in, call)) {
        std::istringstream words(call);
        const std::set<std::string> said{std::istream_iterator<std::string>(words),
                                         std::istream_iterator<std::string>()};
        builtBoth = builtBoth || (said.count("--build") && said.count("quillmere") && said.count("quillmere-mapcheck"));
    }
    EXPECT_TRUE(builtBoth) << "cmake was asked:\n" << run("cat " + quoted(asked)).text;
    fs::remove_all(folder);
}

// Tiled itself reads the templates (a map of one instance of each, exported with the templates
// detached), and what it reads is a clean map object of the kind with the shipped level's values.
TEST(TiledProject, TemplatesCarryEveryPropertyTheGameReadsWithTheShippedValues)
{
    if (std::system("command -v tiled > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Tiled is not installed";
    const fs::path folder = fs::temp_directory_path() / "quillmere_templates";
    fs::remove_all(folder);
    fs::create_directories(folder);

    json map = readJson(assets / "game.tmj");
    ASSERT_FALSE(map.is_discarded());
    map["tilesets"][0]["image"] = (assets / map["tilesets"][0]["image"].get<std::string>()).string();
    json instances = json::array();
    int id = 1000;
    for (const char* name : templateNames)
        instances.push_back({{"id", id++},
                             {"template", (assets / "templates" / (std::string(name) + ".tj")).string()},
                             {"x", 64},
                             {"y", 64}});
    for (auto& layer : map["layers"])
        if (layer["type"] == "objectgroup")
            layer["objects"] = instances;
    std::ofstream(folder / "instances.tmj") << map.dump(1);
    const Output exported = run("cd " + quoted(folder) + " && QT_QPA_PLATFORM=offscreen tiled --export-map json " +
                                "--detach-templates instances.tmj detached.tmj");
    ASSERT_EQ(exported.status, 0) << exported.text;

    const tiled::TiledMap detached = tiled::parseMapFile(folder / "detached.tmj");
    const tiled::TiledMap shipped = tiled::parseMapFile(assets / "game.tmj");
    ASSERT_EQ(detached.status, tiled::ParseStatus::OK) << detached.error;
    ASSERT_EQ(shipped.status, tiled::ParseStatus::OK) << shipped.error;

    std::map<std::string, const tiled::Object*> fromTemplate;
    for (const auto& layer : detached.layers)
        for (const auto& object : layer.objects)
            fromTemplate[object.properties.getString("ObjectGroup")] = &object;
    for (const char* name : templateNames)
        ASSERT_TRUE(fromTemplate.count(name)) << name << " template not read by Tiled:\n" << exported.text;

    // The checker finds nothing to say about any of them (walls and boundaries aside: one
    // instance of each, dropped anywhere, needs no wall under it).
    for (const auto& line : MapChecker(detached, folder / "detached.tmj", sourceRoot).run())
        EXPECT_TRUE(line.find("object 10") == std::string::npos ||
                    line.find("cell(s) with no wall") != std::string::npos ||
                    line.find("starts inside boundary") != std::string::npos)
            << line;

    int compared = 0;
    for (const auto& layer : shipped.layers)
        for (const auto& object : layer.objects) {
            const tiled::Object& model = *fromTemplate.at(object.properties.getString("ObjectGroup"));
            ASSERT_EQ(object.properties.list.size(), model.properties.list.size()) << object.name;
            for (const auto& property : object.properties.list) {
                const tiled::Property* same = model.properties.find(property.name);
                ASSERT_NE(same, nullptr) << object.name << ": " << property.name;
                EXPECT_EQ(same->type, property.type) << object.name << ": " << property.name;
                if (std::find(std::begin(perObject), std::end(perObject), property.name) != std::end(perObject))
                    continue;
                EXPECT_EQ(same->stringValue, property.stringValue) << object.name << ": " << property.name;
                EXPECT_EQ(same->intValue, property.intValue) << object.name << ": " << property.name;
                EXPECT_EQ(same->floatValue, property.floatValue) << object.name << ": " << property.name;
                EXPECT_EQ(same->boolValue, property.boolValue) << object.name << ": " << property.name;
            }
            ++compared;
        }
    EXPECT_GT(compared, 4);
    // A player and a boss carry the map object's size into the game; the templates keep the shipped one.
    EXPECT_EQ(fromTemplate.at("Player")->width, 48);
    EXPECT_EQ(fromTemplate.at("Boss")->width, 64);
    fs::remove_all(folder);
}

// A map saved again by Tiled is the same level: Tiled drops an instance's size when only one
// side differs from its template, so the generator writes both. Every shipped and fixture map
// goes through Tiled's own writer, in its own folder so that relative paths stay as they are,
// and comes back with every object in its place and at its size, and the checker says the same
// of it as of the original (nothing, for the shipped map).
TEST(TiledProject, EveryMapKeepsItsObjectsWhenTiledSavesItAgain)
{
    if (std::system("command -v tiled > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Tiled is not installed";
    const fs::path scratch = fs::temp_directory_path() / "quillmere_resaved";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy(assets, scratch / "Assets", fs::copy_options::recursive);
    // The fixtures name the shipped tiles as "../../Assets/...": the copy keeps the source's layout.
    fs::create_directories(scratch / "tests");
    fs::copy(sourceRoot / "tests" / "fixtures", scratch / "tests" / "fixtures", fs::copy_options::recursive);

    // Every level of the campaign, the boss's hall among them, and the fixtures.
    std::vector<fs::path> maps;
    for (const auto& entry : fs::directory_iterator(scratch / "Assets"))
        if (entry.path().extension() == ".tmj")
            maps.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(scratch / "tests" / "fixtures"))
        if (entry.path().extension() == ".tmj")
            maps.push_back(entry.path());
    int compared = 0;
    for (const fs::path& map : maps) {
        const tiled::TiledMap original = tiled::parseMapFile(map);
        // A fixture that is broken on purpose is broken for Tiled too.
        if (original.status != tiled::ParseStatus::OK)
            continue;
        const fs::path resaved = map.parent_path() / ("resaved_" + map.filename().string());
        const Output exported = run("cd " + quoted(map.parent_path()) + " && QT_QPA_PLATFORM=offscreen tiled " +
                                    "--export-map json " + quoted(map.filename()) + " " + quoted(resaved.filename()));
        ASSERT_EQ(exported.status, 0) << map << ":\n" << exported.text;
        const tiled::TiledMap again = tiled::parseMapFile(resaved);
        ASSERT_EQ(again.status, tiled::ParseStatus::OK) << resaved << ": " << again.error;

        std::map<int, const tiled::Object*> before;
        for (const auto& layer : original.layers)
            for (const auto& object : layer.objects)
                before[object.id] = &object;
        std::size_t objectsAgain = 0;
        for (const auto& layer : again.layers)
            for (const auto& object : layer.objects) {
                ++objectsAgain;
                ASSERT_TRUE(before.count(object.id)) << map.filename() << ": object " << object.id;
                const tiled::Object& was = *before.at(object.id);
                EXPECT_EQ(std::make_tuple(object.x, object.y, object.width, object.height),
                          std::make_tuple(was.x, was.y, was.width, was.height))
                    << map.filename() << ": object " << object.id << " " << was.name;
            }
        EXPECT_EQ(objectsAgain, before.size()) << map.filename();
        // A clean map stays clean. (Fixtures broken on purpose may change: Tiled renumbers the tiles
        // of a tileset whose picture is missing.)
        if (MapChecker(original, map, scratch).run().empty()) {
            EXPECT_EQ(MapChecker(again, resaved, scratch).run(), std::vector<std::string>()) << map.filename();
        }
        ++compared;
    }
    EXPECT_GT(compared, 10);
    fs::remove_all(scratch);
}

} // namespace
