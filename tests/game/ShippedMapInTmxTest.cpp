// The shipped level saved by Tiled in its default format (TMX) is the same level: the same map
// once read, the same pictures once built, and the same run, state hash and all, under the same
// input in the real game.
#include "support/GameProcess.hpp"
#include "support/LevelHarness.hpp"
#include "support/ReplayRun.hpp"

#include "app/RecordedSettings.hpp"
#include "map/TiledMap.hpp"
#include "replay/Recording.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Root of the source tree; the shipped JSON map is read from its Assets folder, and every game
// process is started from it.
const fs::path root = QUILLMERE_SOURCE_DIR;

// Each test gets a fresh TMX copy of the shipped map, exported by Tiled into a temporary folder of
// this process and removed after the test; without Tiled on the PATH the test is skipped rather
// than failed.
class ShippedMapInTmx : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v tiled > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "Tiled is not installed";
        // The process id in the name keeps parallel test runs from writing into one another's
        // export.
        folder = fs::temp_directory_path() / ("quillmere_tmx_" + std::to_string(getpid()));
        fs::create_directories(folder);
        // Tiled 1.8 writes a tileset's picture from the folder it runs in, its templates from the
        // new map's folder: run in that folder, both are right.
        const std::string exportCommand = "cd '" + folder.string() +
                                          "' && QT_QPA_PLATFORM=offscreen tiled --export-map '" +
                                          (root / "Assets/game.tmj").string() + "' game.tmx > /dev/null 2>&1";
        // The offscreen Qt platform lets Tiled export with no display; a nonzero shell status
        // means the export failed, and the assertion stops the test before it reads anything.
        ASSERT_EQ(std::system(exportCommand.c_str()), 0);
        // The first five bytes show that the exported file is XML; a missing or shorter file
        // leaves NUL bytes in start, and the assertion fails.
        std::ifstream in(folder / "game.tmx");
        std::string start(5, '\0');
        in.read(start.data(), 5);
        ASSERT_EQ(start, "<?xml") << "Tiled wrote XML";
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

// A file the map names, from wherever the map is: the same file whichever map names it.
std::string resolved(const fs::path& mapFolder, const std::string& name)
{
    // The exported map sits in the temporary folder, so its references are written relative to
    // another folder than the shipped map's; weakly_canonical resolves both to one form, and they
    // compare equal only when they lead to the same file.
    return fs::weakly_canonical(mapFolder / name).string();
}

TEST_F(ShippedMapInTmx, ReadsAsTheSameMap)
{
    const tiled::TiledMap json = tiled::parseMapFile(root / "Assets/game.tmj");
    const tiled::TiledMap xml = tiled::parseMapFile(folder / "game.tmx");
    ASSERT_EQ(json.status, tiled::ParseStatus::OK) << json.error;
    ASSERT_EQ(xml.status, tiled::ParseStatus::OK) << xml.error;
    EXPECT_EQ(xml.width, json.width);
    EXPECT_EQ(xml.height, json.height);
    EXPECT_EQ(xml.tileWidth, json.tileWidth);
    EXPECT_TRUE(xml.undrawn.empty() && json.undrawn.empty());
    ASSERT_EQ(xml.tilesets.size(), json.tilesets.size());
    for (std::size_t i = 0; i < json.tilesets.size(); ++i) {
        // Each tileset image is compared after resolving it from its own map's folder, not as the
        // text written in the file.
        EXPECT_EQ(resolved(folder, xml.tilesets[i].image), resolved(root / "Assets", json.tilesets[i].image));
        EXPECT_EQ(xml.tilesets[i].firstId, json.tilesets[i].firstId);
        EXPECT_EQ(xml.tilesets[i].columns, json.tilesets[i].columns);
        EXPECT_EQ(xml.tilesets[i].margin, json.tilesets[i].margin);
        EXPECT_EQ(xml.tilesets[i].spacing, json.tilesets[i].spacing);
    }
    ASSERT_EQ(xml.layers.size(), json.layers.size());
    for (std::size_t l = 0; l < json.layers.size(); ++l) {
        const tiled::Layer& a = json.layers[l];
        const tiled::Layer& b = xml.layers[l];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.data, a.data);
        // Of the layer properties, only LayerNr is compared.
        EXPECT_EQ(b.properties.getInt("LayerNr"), a.properties.getInt("LayerNr"));
        ASSERT_EQ(b.objects.size(), a.objects.size());
        for (std::size_t o = 0; o < a.objects.size(); ++o) {
            const tiled::Object& p = a.objects[o];
            const tiled::Object& q = b.objects[o];
            EXPECT_EQ(resolved(folder, q.templateFile), resolved(root / "Assets", p.templateFile));
            // std::tie compares all these fields as one tuple, so a mismatch shows in a single
            // expectation.
            EXPECT_EQ(std::tie(q.id, q.name, q.type, q.x, q.y, q.width, q.height, q.gid),
                      std::tie(p.id, p.name, p.type, p.x, p.y, p.width, p.height, p.gid));
            ASSERT_EQ(q.properties.list.size(), p.properties.list.size()) << p.name;
            for (std::size_t i = 0; i < p.properties.list.size(); ++i) {
                const tiled::Property& x = p.properties.list[i];
                const tiled::Property& y = q.properties.list[i];
                // Every typed value slot is compared, not only the one that matches the property's
                // type.
                EXPECT_EQ(std::tie(y.name, y.type, y.stringValue, y.intValue, y.floatValue, y.boolValue),
                          std::tie(x.name, x.type, x.stringValue, x.intValue, x.floatValue, x.boolValue));
            }
        }
    }
}

TEST_F(ShippedMapInTmx, BuildsTheSameLevelPixelForPixel)
{
    sf::Image fromJson;
    sf::Image fromXml;
    // JSON runs first with the default options; the TMX run points the asset root at the temporary
    // folder and names the exported file.
    for (const bool xml : {false, true}) {
        LevelHarness::Options options;
        if (xml) {
            options.assetRoot = folder;
            options.mapFile = "game.tmx";
        }
        LevelHarness harness(options);
        // Walk right and down a while, so the camera moves over the map and the skeletons wake.
        harness.press(sf::Keyboard::D);
        harness.press(sf::Keyboard::S);
        // Both harnesses get the same keys and the same 90 steps, so any difference in the
        // screenshots comes from the map.
        harness.step(90);
        (xml ? fromXml : fromJson) = harness.screenshot();
    }
    ASSERT_EQ(fromJson.getSize(), fromXml.getSize());
    // Pixels are RGBA, four bytes each: a 1920 by 1080 shot is 1920 × 1080 × 4 = 8,294,400 bytes;
    // sizes are asserted equal first, so the comparison stays inside both buffers.
    const std::size_t bytes = static_cast<std::size_t>(fromJson.getSize().x) * fromJson.getSize().y * 4;
    EXPECT_TRUE(std::equal(fromJson.getPixelsPtr(), fromJson.getPixelsPtr() + bytes, fromXml.getPixelsPtr()));
}

// A short run written as the game records one: walk, swing, dash.
std::string scriptedRecording()
{
    std::ostringstream body;
    body << Recording::headerText(QUILLMERE_VERSION, 0, RecordedSettings::lines(GameSettings()));
    struct Press {
        long long tick;
        int key;
        bool down;
    };
    // Ticks ascend: D held from 10 to 200, S from 130 to 300 (diagonal while both are down), Space
    // tapped from 220 to 224, W from 310 to 420.
    const Press presses[] = {{10, sf::Keyboard::D, true},       {130, sf::Keyboard::S, true},
                             {200, sf::Keyboard::D, false},     {220, sf::Keyboard::Space, true},
                             {224, sf::Keyboard::Space, false}, {300, sf::Keyboard::S, false},
                             {310, sf::Keyboard::W, true},      {420, sf::Keyboard::W, false}};
    for (const Press& p : presses)
        body << "tick " << p.tick << "\n" << (p.down ? "key+ " : "key- ") << p.key << " 0\n";
    const std::string text = body.str();
    // 480 ticks runs 60 past the last release; the end line seals the text with that count and a
    // checksum of everything before it.
    constexpr std::uint64_t ticks = 480;
    return text + Recording::endLine(ticks, Recording::checksum(text));
}

TEST_F(ShippedMapInTmx, PlaysTheSameReportAsTheJsonMap)
{
    const fs::path recording = folder / "walk.qrec";
    // The temporary stream is flushed and closed at the end of this statement, before any game
    // reads the file.
    std::ofstream(recording) << scriptedRecording();
    // The third run, on another map, shows that the map given is the one played.
    const fs::path maps[] = {root / "Assets/game.tmj", folder / "game.tmx",
                             fs::path(QUILLMERE_FIXTURE_DIR) / "small_room.tmj"};
    nlohmann::json reports[3];
    for (int i = 0; i < 3; ++i) {
        const fs::path report = folder / ("report" + std::to_string(i) + ".json");
        const GameProcess::Result run = GameProcess(root.string())
                                            .arguments({"--map", maps[i].string(), "--replay", recording.string(),
                                                        "--fast", "--report", report.string()})
                                            .runAlone();
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        std::ifstream in(report);
        // Parsing without exceptions gives a discarded value for a missing or broken report, so
        // is_object fails instead of the parse throwing.
        reports[i] = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(reports[i].is_object()) << maps[i];
    }
    // The small room must give another report than the shipped map, which shows that --map chose
    // the level played.
    EXPECT_NE(withoutReplayNotes(reports[2]), withoutReplayNotes(reports[0]));
    EXPECT_EQ(reports[0]["screen"], "Gameplay");
    EXPECT_EQ(reports[0]["replay"]["ticksPlayed"], 480);
    // On a mismatch, both reports are printed indented by two spaces.
    EXPECT_EQ(withoutReplayNotes(reports[1]), withoutReplayNotes(reports[0])) << "json:\n"
                                                                              << reports[0].dump(2) << "\ntmx:\n"
                                                                              << reports[1].dump(2);
}

} // namespace
