#include "support/GameProcess.hpp"
#include "support/ImageCompare.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The layout every screen is drawn on, and where its buttons stand in it.
constexpr float layoutWidth = 1920.f;
constexpr float layoutHeight = 1080.f;
constexpr float menuStartY = 590.f;
constexpr float endStartY = 690.f;
constexpr float buttonX = 960.f;
// A skeleton's first strike comes two seconds and its wind-up after it reaches the hero, the hero's death
// animation takes about a second more; this leaves room for a crowded machine.
constexpr double defeatSeconds = 14.0;

// A layout point on a full-screen window of that size.
std::pair<int, int> onScreen(float x, float y, unsigned int width, unsigned int height)
{
    const float scale = std::min(width / layoutWidth, height / layoutHeight);
    return {static_cast<int>((width - layoutWidth * scale) / 2.f + x * scale),
            static_cast<int>((height - layoutHeight * scale) / 2.f + y * scale)};
}

// A data folder whose level is lost at once: the shipped data, with a map where the hero has a
// single health point and a spawner stands beside it.
fs::path quickDefeatData(const fs::path& folder)
{
    const fs::path assets = folder / "Assets";
    fs::create_directories(assets);
    const fs::path shipped = fs::path(QUILLMERE_SOURCE_DIR) / "Assets";
    // Without its campaign the data plays its game.tmj alone, from the title's Start too.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "game.tmj" && entry.path().filename() != "campaign.json")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    std::ifstream in(fs::path(QUILLMERE_SOURCE_DIR) / "tests" / "fixtures" / "enemy_chase.tmj");
    json map = json::parse(in);
    map["tilesets"][0]["image"] = "Textures/tiles.png";
    for (auto& layer : map["layers"]) {
        if (!layer.contains("objects"))
            continue;
        for (auto& object : layer["objects"]) {
            for (auto& property : object["properties"]) {
                if (property["name"] == "Health" && object["name"] == "hero")
                    property["value"] = 1;
                if (property["name"] == "SpawnTime")
                    property["value"] = 0.5;
            }
            // Near the hero, but farther than a grave ever releases from a hero standing by it.
            if (object["name"] == "gate") {
                object["x"] = 200;
                object["y"] = 236;
            }
        }
    }
    std::ofstream(assets / "game.tmj") << map.dump(1);
    return folder;
}

struct EndScreenRun {
    sf::Image endScreen;
    int levelsStarted = 0;
    std::string screen;
    int exitStatus = -1;
};

// Plays to the defeat screen, pictures it with the pointer out of the way, then clicks where its
// "Start" button is drawn; the report says whether the level started again.
EndScreenRun playToDefeatAndRestart(const fs::path& data, bool fromTitle, unsigned int width, unsigned int height)
{
    const fs::path shot = data / ("defeat_" + std::to_string(fromTitle) + ".png");
    const fs::path report = data / "report.json";
    std::vector<std::string> arguments = {"--data", data.string(), "--report", report.string()};
    if (!fromTitle) {
        arguments.push_back("--map");
        arguments.push_back((data / "Assets" / "game.tmj").string());
    }
    GameProcess game(QUILLMERE_SOURCE_DIR);
    game.arguments(arguments).screen(width, height);
    if (fromTitle) {
        const auto [x, y] = onScreen(buttonX, menuStartY, width, height);
        game.click(x, y);
    }
    const auto [x, y] = onScreen(buttonX, endStartY, width, height);
    game.wait(defeatSeconds).point(0, 0).wait(1.0).screenshot(shot.string()).click(x, y).wait(2.0);
    const GameProcess::Result result = game.run(300);

    EndScreenRun run;
    run.exitStatus = result.exitStatus;
    run.endScreen.loadFromFile(shot.string());
    std::ifstream in(report);
    const json said = json::parse(in, nullptr, false);
    if (!said.is_discarded()) {
        run.levelsStarted = said.value("levelsStarted", 0);
        run.screen = said.value("screen", "");
    }
    return run;
}

// An end screen is laid out for the window whichever way the level was reached: from the title
// menu, or straight from --map (whose level was the first screen and used to hand the end screen
// the window's bare view, cut off on the right and bottom, its button not where it was drawn).
TEST(EndScreenExecutable, ReachedFromTheTitleOrFromMapItIsLaidOutAndItsStartButtonRestarts)
{
    const fs::path folder = fs::temp_directory_path() / ("quillmere_end_screens_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path data = quickDefeatData(folder);
    const std::pair<unsigned int, unsigned int> sizes[] = {{1600, 900}, {1280, 1024}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const EndScreenRun fromTitle = playToDefeatAndRestart(data, true, width, height);
        const EndScreenRun fromMap = playToDefeatAndRestart(data, false, width, height);
        for (const EndScreenRun* run : {&fromTitle, &fromMap}) {
            EXPECT_EQ(run->exitStatus, 0);
            EXPECT_EQ(run->endScreen.getSize(), sf::Vector2u(width, height));
            EXPECT_EQ(run->levelsStarted, 2) << "the click on the drawn button did not restart";
        }
        // The defeat screen reached from the title menu is the one laid out right.
        EXPECT_LT(pictures::differingShare(fromTitle.endScreen, fromMap.endScreen), 0.02);
    }
    fs::remove_all(folder);
}

} // namespace
