#include "core/AssetManager.hpp"
#include "core/Locator.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "level/GameplayState.hpp"
#include "map/ObjectSchema.hpp"
#include "map/TiledMap.hpp"
#include "physics/Physics.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/WinState.hpp"
#include "support/Events.hpp"
#include "core/Joystick.hpp"
#include "support/GameProcess.hpp"
#include "support/ScriptedJoystick.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path sourceAssets = fs::path(QUILLMERE_SOURCE_DIR) / "Assets";

// A copy of the install (links to the real files) with one file left out, under a scratch folder.
fs::path damagedInstall(const std::string& name, const fs::path& leftOut)
{
    const fs::path root = fs::temp_directory_path() / ("quillmere_damaged_" + name);
    fs::remove_all(root);
    // The folder's files may come before any of its folders.
    fs::create_directories(root / "Assets");
    for (const auto& entry : fs::recursive_directory_iterator(sourceAssets)) {
        const fs::path relative = fs::relative(entry.path(), sourceAssets);
        const fs::path target = root / "Assets" / relative;
        if (entry.is_directory())
            fs::create_directories(target);
        else if (relative != leftOut)
            fs::create_symlink(entry.path(), target);
    }
    return root;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects what the game prints on standard output and on the graphics library's error stream.
class ConsoleCapture {
public:
    ConsoleCapture() : oldOut(std::cout.rdbuf(out.rdbuf())), oldErr(sf::err().rdbuf(err.rdbuf())) {}
    ~ConsoleCapture()
    {
        std::cout.rdbuf(oldOut);
        sf::err().rdbuf(oldErr);
    }
    std::string text() const { return out.str() + err.str(); }

private:
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* oldOut;
    std::streambuf* oldErr;
};

class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : old(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(old); }

private:
    fs::path old;
};

// Plays every screen of the game for a moment, the level with a few moves, as a player would
// (with a gamepad plugged in and chosen, when asked).
void playThroughEveryScreen(sf::RenderWindow& window, bool withGamepad)
{
    auto& states = GameStateManager::instance();
    if (withGamepad) {
        auto pad = std::make_shared<ScriptedJoystick>();
        pad->plug(0);
        Joystick::setBackend(pad);
    }
    states.registerState("Menu", std::make_shared<MenuState>());
    states.registerState("Gameplay", std::make_shared<GameplayState>());
    states.registerState("Win", std::make_shared<WinState>());
    states.registerState("Loose", std::make_shared<LooseState>());
    auto frames = [&](int count, std::initializer_list<sf::Keyboard::Key> keys) {
        for (sf::Keyboard::Key key : keys)
            InputManager::instance().handleEvent(events::keyPressed(key));
        for (int i = 0; i < count; ++i) {
            if (withGamepad) {
                // The pad in hand: its prompts and its controls sheet are the ones shown.
                Joystick::update();
                InputManager::instance().notePadUsed();
            }
            states.getCurrent()->update(1.f / 60.f);
            InputManager::instance().resetFrame();
            if (i % 30 == 0) {
                window.clear();
                states.getCurrent()->draw();
            }
        }
        for (sf::Keyboard::Key key : keys)
            InputManager::instance().handleEvent(events::keyReleased(key));
    };
    states.setCurrent(window, "Menu");
    frames(3, {});
    states.setCurrent(window, "Gameplay");
    frames(60, {sf::Keyboard::D});
    frames(30, {sf::Keyboard::S, sf::Keyboard::Space});
    frames(30, {sf::Keyboard::LAlt});
    frames(120, {sf::Keyboard::W});
    states.setCurrent(window, "Win");
    frames(3, {});
    states.setCurrent(window, "Gameplay");
    frames(30, {sf::Keyboard::A});
    states.setCurrent(window, "Loose");
    frames(3, {});
    states.getCurrent()->exit();
    Locator::reset();
}

TEST(DamagedInstall, EveryMissingAssetIsReportedAndPlayGoesOn)
{
    sf::RenderWindow window(sf::VideoMode(1920, 1080), "QUILLMERE damaged install");
    int index = 0;
    // Tiled's project and its launcher are for designers; the game never opens them. Nor does it
    // open the template and sheet of an enemy kind the shipped map does not place (a designer's,
    // for maps of their own): those are left out while the map names no spawner of that kind.
    std::set<fs::path> unplaced;
    const tiled::TiledMap shipped = tiled::parseMapFile(sourceAssets / "game.tmj");
    for (const auto* kind : schema::enemyTemplateKinds()) {
        bool placed = false;
        for (const auto& layer : shipped.layers)
            for (const auto& object : layer.objects)
                placed = placed || object.properties.getString("EnemyName") == kind->name;
        if (placed)
            continue;
        unplaced.insert(fs::path("templates") / (kind->name + ".tj"));
        for (const auto& value : kind->spawnerValues)
            if (value.property.name == kind->textureProperty) {
                std::string file = value.property.stringValue; // "Assets\\Textures\\archer.png"
                std::replace(file.begin(), file.end(), '\\', '/');
                unplaced.insert(fs::relative(fs::path(file), "Assets"));
            }
    }
    const auto forTiledOnly = [&unplaced](const fs::path& file) {
        return file == "quillmere.tiled-project" || file == "tiled-command.sh" || unplaced.count(file) > 0;
    };
    // These screens play the shipped hall alone; the campaign, and what only its other levels
    // use, are the campaign's, which refuses to start without one of them (CampaignExecutable).
    const auto campaignOnly = [](const fs::path& file) {
        for (const char* only : {"campaign.json", "crypt_door.tmj", "narrow_ways.tmj", "ring_of_graves.tmj",
                                 "Music/Crypt_Door.mp3", "Music/Narrow_Ways.mp3", "Music/Ring_Of_Graves.mp3",
                                 "Textures/exit_door.png", "Textures/health_flask.png", "Textures/levelWon.png",
                                 "templates/Exit.tj", "templates/Health.tj", "templates/Words.tj"})
            if (file == fs::path(only))
                return true;
        return false;
    };
    for (const auto& entry : fs::recursive_directory_iterator(sourceAssets)) {
        if (!entry.is_regular_file() || entry.path().filename() == "game.tmj")
            continue;
        const fs::path leftOut = fs::relative(entry.path(), sourceAssets);
        if (forTiledOnly(leftOut) || campaignOnly(leftOut))
            continue;
        const fs::path root = damagedInstall(std::to_string(index++), leftOut);
        std::string console;
        {
            CurrentFolder here(root);
            ConsoleCapture capture;
            // The pad's pictures are only shown to a player with a pad in hand.
            const bool padPicture =
                leftOut == fs::path("UI") / "Gamepad.png" || leftOut == fs::path("UI") / "PadGlyphs.png";
            playThroughEveryScreen(window, padPicture);
            console = capture.text();
        }
        // The map's templates are part of the map: without one, the map cannot be read.
        const bool reported =
            console.find("The file has not been found...") != std::string::npos ||
            console.find("Could not load texture") != std::string::npos ||
            console.find("template \"" + leftOut.generic_string() + "\" not found") != std::string::npos;
        EXPECT_TRUE(reported) << "nothing said about the missing " << leftOut.string();
        fs::remove_all(root);
    }
    EXPECT_GT(index, 25);
}

struct BadMap {
    const char* name;
    fs::path file;                                         // the damaged file, under Assets
    std::function<std::string(const std::string&)> damage; // its text as the player has it; none: gone
    const char* expectedOnConsole;                         // "" when the level simply runs
    const char* goneGroup = "";                            // the kind of object the map no longer has
};

int objectsOfGroup(const fs::path& mapFile, const std::string& group)
{
    int count = 0;
    for (const auto& layer : tiled::parseMapFile(mapFile).layers)
        for (const auto& object : layer.objects)
            count += object.properties.getString("ObjectGroup") == group;
    return count;
}

// The real game on a damaged map: "Start" shows whatever can be built, nothing crashes and
// Escape still ends the game.
TEST(DamagedInstall, TheGameSurvivesABadMapAndSaysWhy)
{
    auto withoutGroup = [](const char* group) {
        return [group](const std::string& map) {
            const std::regex object(
                std::string("(\"name\": \"ObjectGroup\",\\s*\"type\": \"string\",\\s*\"value\": \")") + group + "\"");
            return std::regex_replace(map, object, "$1Nothing\"");
        };
    };
    // The map's objects are made from its templates, which hold their "ObjectGroup".
    const std::vector<BadMap> maps = {
        {"missing", "game.tmj", nullptr, "game.tmj\": file not found"},
        {"malformed", "game.tmj", [](const std::string& map) { return map.substr(0, map.size() / 3); }, "game.tmj"},
        {"no_player", fs::path("templates") / "Player.tj", withoutGroup("Player"), "", "Player"},
        {"no_boss", fs::path("templates") / "Boss.tj", withoutGroup("Boss"), "", "Boss"},
    };
    for (const auto& bad : maps) {
        const fs::path root = damagedInstall(std::string("map_") + bad.name, bad.file);
        if (bad.damage) {
            const std::string shipped = readText(sourceAssets / bad.file);
            const std::string damaged = bad.damage(shipped);
            ASSERT_NE(damaged, shipped) << bad.name << ": the damage missed its file";
            std::ofstream(root / "Assets" / bad.file) << damaged;
        }
        if (*bad.goneGroup) {
            EXPECT_EQ(objectsOfGroup(sourceAssets / "game.tmj", bad.goneGroup), 1) << bad.name;
            EXPECT_EQ(objectsOfGroup(root / "Assets" / "game.tmj", bad.goneGroup), 0) << bad.name;
        }
        // Data without a campaign plays its map alone: the damage is the map's, not a level's.
        fs::remove(root / "Assets" / "campaign.json");
        const GameProcess::Result run =
            GameProcess(root.string()).arguments({"--data", root.string()}).click(960, 590).wait(2).run();
        EXPECT_EQ(run.exitStatus, 0) << bad.name << "\n" << run.err;
        EXPECT_TRUE(run.aliveAtEscape) << bad.name;
        EXPECT_NE(run.out.find("All done"), std::string::npos) << bad.name;
        EXPECT_NE(run.err.find(bad.expectedOnConsole), std::string::npos) << bad.name << "\n" << run.err;
        fs::remove_all(root);
    }
}

} // namespace
