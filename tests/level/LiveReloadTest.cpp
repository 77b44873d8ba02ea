/*
 * Checks that a level started with watching on rebuilds itself when any file its map depends on is
 * saved, and keeps its running level when a saved file is broken. DesignerFolder builds a private
 * copy of a map in the temporary directory and offers texts that tests write over its files. The
 * LiveReload fixture starts a watching LevelHarness on that folder and keeps the Player1 object it
 * last saw. A reload is detected when that object's pointer changes, so each test writes a file
 * and then calls reloads(). Messages are read through ErrCapture to check what was reported.
 */
#include "core/GameStateManager.hpp"
#include "app/RegisterScreens.hpp"
#include "core/InputManager.hpp"
#include "map/MapWatcher.hpp"
#include "objects/GameObject.hpp"
#include "objects/GroundCP.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/StatsCP.hpp"
#include "support/ErrCapture.hpp"
#include "screens/LooseState.hpp"
#include "support/ImageCompare.hpp"
#include "support/LevelHarness.hpp"
#include "support/TextEdit.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored, so the exact-text replacements below and the same-bytes
// save in NothingChangedMeansNoReload see the file unchanged.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the harness steps again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A designer's folder in the temporary directory: a clean map whose tileset is an external file
// in a subfolder, its picture, a copy of the player's sheet that the map names, and the boss's
// template, which holds everything about the boss but where it stands.
class DesignerFolder {
public:
    // One folder per test and process: CTest runs tests side by side.
    explicit DesignerFolder(const std::string& name)
        : root(fs::temp_directory_path() /
               (name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(getpid())))
    {
        // A leftover folder of the same name is removed first, because copy_file without options
        // fails when the target exists.
        fs::remove_all(root);
        fs::create_directories(root / "tilesets");
        // The tileset text names its image as "../test_tiles.png", relative to the tilesets
        // subfolder, so the picture must sit at root.
        fs::copy_file(LevelHarness::fixtureFolder() / "test_tiles.png", tilesetPicture());
        fs::copy_file(fs::path(QUILLMERE_SOURCE_DIR) / "Assets" / "Textures" / "player.png", playerSheet());
        writeText(root / "tilesets" / "test.tsj", tilesetText());
        std::string map = readText(LevelHarness::fixtureFolder() / "mapcheck_clean.tmj");
        // The lazy [\s\S]*? also matches newlines and stops at the first "],", so only the map's
        // own tilesets array is replaced by a single reference to the external file.
        map = std::regex_replace(map, std::regex(R"("tilesets": \[[\s\S]*?\],)"),
                                 R"("tilesets": [ { "firstgid": 1, "source": "tilesets/test.tsj" } ],)");
        // The sheet's path is escaped in the JSON, with doubled backslashes. It is repointed to
        // the copy in this folder using forward slashes, so the map names the sheet by a full path
        // under root.
        map = replaced(map, R"(Assets\\Textures\\player.png)", playerSheet().generic_string());
        // The text from before the boss swap is kept so the next check can show that the regex
        // matched and the map really changed.
        const std::string boss = map;
        // The inline Queen object, up to its closing "] }", becomes a reference to the template
        // that stands at (120, 70), so every other boss value comes from the template file.
        map = std::regex_replace(map, std::regex(R"(\{ "id": 4, "name": "Queen"[\s\S]*?\] \})"),
                                 R"({ "id": 4, "template": "templates/queen.tj", "x": 120, "y": 70 })");
        EXPECT_NE(map, boss);
        // good is the valid map text that heroAt and the tests derive every save from.
        good = map;
        fs::create_directories(root / "templates");
        writeText(bossTemplate(), bossTemplateText());
        writeText(mapFile(), good);
    }
    // Removes the folder and everything tests have written into it.
    ~DesignerFolder() { fs::remove_all(root); }

    static std::string tilesetText(int tileCount = 16)
    {
        // The default of 16 tiles matches a 256 x 64 picture of 32-pixel tiles, which is 8 columns
        // by 2 rows. Passing 15 gives different bytes for a save.
        return R"({ "type": "tileset", "name": "test", "image": "../test_tiles.png", "imagewidth": 256,
                    "imageheight": 64, "tilewidth": 32, "tileheight": 32, "tilecount": )" +
               std::to_string(tileCount) + R"(, "columns": 8, "margin": 0, "spacing": 0 })";
    }
    // The default of 300 is the boss health a fresh level shows. Tests pass 310, 320, 330 or 450
    // so that each saved template differs from the one before.
    static std::string bossTemplateText(int health = 300)
    {
        return R"({ "type": "template", "object": { "name": "Queen", "type": "", "width": 64, "height": 64,
                    "rotation": 0, "visible": true, "properties": [
                      { "name": "ObjectGroup", "type": "string", "value": "Boss" },
                      { "name": "BossNr", "type": "int", "value": 1 },
                      { "name": "BossName", "type": "string", "value": "Boss" },
                      { "name": "BossTexture", "type": "string", "value": "Assets\\Textures\\boss.png" },
                      { "name": "Velocity", "type": "int", "value": 0 },
                      { "name": "isTrigger", "type": "bool", "value": true },
                      { "name": "Mass", "type": "float", "value": 0.0 },
                      { "name": "Health", "type": "int", "value": )" +
               std::to_string(health) + " } ] } }";
    }
    // The map with the hero standing at x instead of 40.
    std::string heroAt(int x) const
    {
        // Needs the map to spell the hero's x exactly as this text. For example, heroAt(100) turns
        // "x": 40, into "x": 100,.
        return replaced(good, R"("name": "Hero", "type": "", "x": 40,)",
                        R"("name": "Hero", "type": "", "x": )" + std::to_string(x) + ",");
    }

    // Every path is under root, so each test and process touches only its own files.
    fs::path mapFile() const { return root / "level.tmj"; }
    fs::path tilesetPicture() const { return root / "test_tiles.png"; }
    fs::path playerSheet() const { return root / "hero.png"; }
    fs::path bossTemplate() const { return root / "templates" / "queen.tj"; }

    fs::path root;
    std::string good;
};

class LiveReload : public ::testing::Test {
protected:
    // folder is declared before harness, so the files exist before the harness loads them. Members
    // are destroyed in reverse order, so the harness is gone before the folder is deleted.
    LiveReload() : folder("quillmere_live_reload")
    {
        LevelHarness::Options options;
        options.assetRoot = folder.root;
        options.mapFile = "level.tmj";
        options.watch = true;
        harness = std::make_unique<LevelHarness>(options);
        // The shared pointer is kept so a rebuilt level shows up as a different object.
        player = harness->find("Player1");
    }

    // Frames of a sixtieth of a second until the level has been built anew, within a generous bound.
    bool reloads()
    {
        // At most maxFrames steps of one frame each. On a change, the new object is stored so the
        // next call compares against the rebuilt level.
        for (int frame = 0; frame < maxFrames; ++frame) {
            harness->step();
            if (harness->find("Player1") != player) {
                player = harness->find("Player1");
                return true;
            }
        }
        return false;
    }
    // Returns -1 when no player was found, so the float checks fail instead of dereferencing null.
    float heroX() const { return player ? player->getComponent<TransformationCP>()->getPosition().x : -1.f; }
    int bossHealth() const
    {
        const auto boss = harness->find("Boss");
        // The boss's maxHealth is what the template's Health value sets, as
        // SavingATemplateRestartsTheLevelWithItsValues shows. Returns -1 when there is no boss.
        return boss ? boss->getComponent<StatsCP>()->maxHealth : -1;
    }

    // 180 frames is three seconds at sixty frames a second.
    static constexpr int maxFrames = 180;
    DesignerFolder folder;
    // err is built before harness, so it captures the messages from the first load onward.
    ErrCapture err;
    std::unique_ptr<LevelHarness> harness;
    std::shared_ptr<GameObject> player;
};

TEST_F(LiveReload, SavingTheMapRestartsTheLevelFromIt)
{
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(heroX(), 40.f);
    // Moving the hero from 40 to 100 is a byte change in the map. It must produce exactly one
    // reload and its message.
    writeText(folder.mapFile(), folder.heroAt(100));
    ASSERT_TRUE(reloads()) << err.all();
    EXPECT_FLOAT_EQ(heroX(), 100.f);
    EXPECT_EQ(harness->currentScreen(), "Gameplay");
    EXPECT_EQ(err.count("level.tmj: changed; the level starts again from it"), 1);
}

// The designer saves in Tiled, so the game's window has lost the focus and the level waits.
TEST_F(LiveReload, ALevelPausedForTheEditorStartsAgainBehindThePause)
{
    // A LostFocus event through InputManager pauses the level on the next step, as leaving the
    // window for the editor does.
    sf::Event focus{};
    focus.type = sf::Event::LostFocus;
    InputManager::instance().handleEvent(focus);
    harness->step();
    ASSERT_TRUE(harness->level().paused);
    writeText(folder.mapFile(), folder.heroAt(120));
    ASSERT_TRUE(reloads());
    EXPECT_FLOAT_EQ(heroX(), 120.f);
    // The rebuilt level is still paused, so the designer's save does not start play behind the
    // editor.
    EXPECT_TRUE(harness->level().paused);

    // Regaining focus unpauses the rebuilt level, and its music is playing again.
    focus.type = sf::Event::GainedFocus;
    InputManager::instance().handleEvent(focus);
    harness->step();
    EXPECT_FALSE(harness->level().paused);
    EXPECT_EQ(harness->level().music->getStatus(), sf::SoundSource::Playing);
}

// The ground under the characters is composed into pictures; a reload composes again only the
// chunks whose tiles changed, and the level looks as its tiles do.
TEST_F(LiveReload, OnlyAChangedTileIsComposedAgain)
{
    // The Map object is replaced on every reload, so the component is looked up anew each time
    // instead of being kept.
    const auto ground = [&] { return harness->find("Map")->getComponent<GroundCP>(); };
    ASSERT_TRUE(ground());
    harness->drawFrame();
    // The first draw composes the ground once.
    EXPECT_EQ(ground()->compositions(), 1u);

    writeText(folder.mapFile(), folder.heroAt(100));
    ASSERT_TRUE(reloads());
    harness->drawFrame();
    // Moving the hero changes no tile, so the rebuilt level reuses its compositions and composes
    // nothing.
    EXPECT_EQ(ground()->compositions(), 0u) << "the tiles did not change";

    // Changing the ninth value, index 8, from tile 1 to 3 is the single tile change. The check
    // below reads it as column 2 of row 1.
    const std::string floor = "[1,1,1,1,1,1, 1,1,1,1,1,1,";
    ASSERT_NE(folder.good.find(floor), std::string::npos);
    writeText(folder.mapFile(), replaced(folder.heroAt(100), floor, "[1,1,1,1,1,1, 1,1,3,1,1,1,"));
    ASSERT_TRUE(reloads());
    const sf::Image changed = harness->screenshot();
    // Only the changed chunk is composed again, which counts as one composition.
    EXPECT_EQ(ground()->compositions(), 1u);

    // The same map built afresh, tile by tile, shows the same ground.
    auto& layers = ground()->getLayers();
    // The reference picture draws every tile directly into an offscreen target of the window's
    // size and view, without compositions.
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(harness->window.getSize().x, harness->window.getSize().y));
    target.setView(harness->window.getView());
    target.clear(sf::Color::Black);
    for (const auto& layer : layers)
        layer->drawEachTile(target);
    target.display();
    const sf::Image expected = target.getTexture().copyToImage();
    // The cell changed, (2, 1), shows tile 3, not tile 1, in both.
    const sf::Vector2i pixel = harness->window.mapCoordsToPixel({2 * 32 + 16, 1 * 32 + 16});
    EXPECT_EQ(changed.getPixel(pixel.x, pixel.y), expected.getPixel(pixel.x, pixel.y));
}

TEST_F(LiveReload, NothingChangedMeansNoReload)
{
    // With no write at all, 180 frames pass without a rebuild.
    EXPECT_FALSE(reloads());
    // The same bytes saved again are no change either.
    writeText(folder.mapFile(), folder.good);
    EXPECT_FALSE(reloads());
    EXPECT_EQ(err.count("changed"), 0);
}

TEST_F(LiveReload, EveryFileTheMapNamesIsWatched)
{
    struct Case {
        const char* what;
        std::function<void()> save;
    };
    // All cases run in order on one harness. Each save must trigger its own reload, so every save
    // differs from the file it replaces.
    const Case cases[] = {
        {"the external tileset",
         [&] { writeText(folder.root / "tilesets" / "test.tsj", DesignerFolder::tilesetText(15)); }},
        {"the tileset's picture",
         [&] {
             // The picture already exists, so the copy must overwrite it.
             fs::copy_file(LevelHarness::fixtureFolder() / "narrow_tiles.png", folder.tilesetPicture(),
                           fs::copy_options::overwrite_existing);
         }},
        {"a character's sheet",
         [&] {
             fs::copy_file(fs::path(QUILLMERE_SOURCE_DIR) / "Assets" / "Textures" / "skeleton.png",
                           folder.playerSheet(), fs::copy_options::overwrite_existing);
         }},
        {"an object's template", [&] { writeText(folder.bossTemplate(), DesignerFolder::bossTemplateText(310)); }},
    };
    for (const auto& c : cases) {
        c.save();
        EXPECT_TRUE(reloads()) << c.what;
    }
}

// good -> broken -> good: the problems are printed, the running level stays, the fix reloads.
TEST_F(LiveReload, AMapWithProblemsKeepsTheLastGoodLevelUntilFixed)
{
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* printed;
        std::function<void()> fixIt;
    };
    const fs::path tileset = folder.root / "tilesets" / "test.tsj";
    // Each fix differs from the good text where it can, with hero x 60 or 70 or health 320 or 330,
    // so the fix itself is a change that reloads.
    const Case cases[] = {
        {"half-written JSON", [&] { writeText(folder.mapFile(), folder.good.substr(0, folder.good.size() / 2)); },
         "level.tmj: cannot be read", [&] { writeText(folder.mapFile(), folder.heroAt(60)); }},
        {"a property the game needs removed",
         [&] { writeText(folder.mapFile(), replaced(folder.good, R"("name": "Damage")", R"("name": "Damages")")); },
         "property \"Damage\" missing", [&] { writeText(folder.mapFile(), folder.heroAt(70)); }},
        {"its tileset file deleted", [&] { fs::remove(tileset); }, "tilesets/test.tsj",
         [&] { writeText(tileset, DesignerFolder::tilesetText()); }},
        {"a half-written template",
         [&] { writeText(folder.bossTemplate(), DesignerFolder::bossTemplateText().substr(0, 100)); },
         "templates/queen.tj", [&] { writeText(folder.bossTemplate(), DesignerFolder::bossTemplateText(320)); }},
        {"a property the game needs removed from a template",
         [&] {
             writeText(folder.bossTemplate(),
                       replaced(DesignerFolder::bossTemplateText(), R"("name": "BossNr")", R"("name": "BossNo")"));
         },
         "property \"BossNr\" missing",
         [&] { writeText(folder.bossTemplate(), DesignerFolder::bossTemplateText(330)); }},
    };
    for (const auto& c : cases) {
        // The object from before the broken save. Finding the same object afterwards proves the
        // level was not rebuilt.
        const auto running = player;
        c.breakIt();
        EXPECT_FALSE(reloads()) << c.what;
        EXPECT_EQ(harness->find("Player1"), running) << c.what;
        EXPECT_EQ(harness->currentScreen(), "Gameplay") << c.what;
        EXPECT_GE(err.count(c.printed), 1) << c.what << "\n" << err.all();
        EXPECT_GE(err.count("the running level stays until the map is clean"), 1) << c.what;
        // Clears the captured lines so the next case counts only its own messages.
        err.forget();
        c.fixIt();
        EXPECT_TRUE(reloads()) << c.what;
    }
    // The map was last fixed with heroAt(70), and later cases touched only the tileset and
    // template. So the hero is at 70 and the boss keeps the last template's 330.
    EXPECT_FLOAT_EQ(heroX(), 70.f);
    EXPECT_EQ(bossHealth(), 330);
}

// The designer tunes the boss in its template: the level starts again with the new value.
// The level is over and the designer fixes the map meanwhile: the defeat screen watches too.
// A broken save keeps the screen up and is told; the fixed save starts the level from it at once.
TEST_F(LiveReload, TheDefeatScreenWatchesTooAndTheFixedMapIsPlayed)
{
    // The defeat screen is given a watch built on the gameplay state and registered as "Loose".
    // Marking the player dead switches to it on the next step.
    auto loose = std::make_shared<LooseState>();
    loose->setMapWatch(watchingLevel(harness->gameplay));
    GameStateManager::instance().registerState("Loose", loose);
    player->getComponent<StatsCP>()->isDead = true;
    harness->step();
    ASSERT_EQ(harness->currentScreen(), "Loose");

    // A map with a required property renamed must leave the defeat screen up for all 180 frames
    // while the problem is reported.
    writeText(folder.mapFile(), replaced(folder.good, R"("name": "Damage")", R"("name": "Damages")"));
    for (int frame = 0; frame < maxFrames; ++frame)
        harness->step();
    EXPECT_EQ(harness->currentScreen(), "Loose");
    EXPECT_GE(err.count("property \"Damage\" missing"), 1) << err.all();

    writeText(folder.mapFile(), folder.heroAt(90));
    // Steps until gameplay returns, at most 180 frames.
    for (int frame = 0; frame < maxFrames && harness->currentScreen() != "Gameplay"; ++frame)
        harness->step();
    ASSERT_EQ(harness->currentScreen(), "Gameplay");
    EXPECT_EQ(err.count("level.tmj: changed; the level starts again from it"), 1) << err.all();
    // Fetched again because reloads() was not used here to update player.
    player = harness->find("Player1");
    EXPECT_FLOAT_EQ(heroX(), 90.f);
}

// The designer's eyes are on the game: the first problem of a broken save shows over the level,
// and goes with the fix.
TEST_F(LiveReload, TheFirstProblemShowsOverTheLevelUntilTheMapIsFixed)
{
    // Copies the top 60 rows at full width, where the problem banner is drawn.
    const auto topStrip = [](const sf::Image& picture) {
        sf::Image strip;
        strip.create(picture.getSize().x, 60);
        strip.copy(picture, 0, 0, sf::IntRect(0, 0, static_cast<int>(picture.getSize().x), 60));
        return strip;
    };
    const sf::Image clean = topStrip(harness->screenshot());
    EXPECT_FALSE(harness->level().problemBanner.shown());

    writeText(folder.mapFile(), replaced(folder.good, R"("name": "Damage")", R"("name": "Damages")"));
    EXPECT_FALSE(reloads());
    ASSERT_TRUE(harness->level().problemBanner.shown());
    EXPECT_NE(harness->level().problemBanner.line().find("property \"Damage\" missing"), std::string::npos)
        << harness->level().problemBanner.line();
    // More than half the strip's pixels differ from the clean level while the banner shows.
    EXPECT_GT(pictures::differingShare(clean, topStrip(harness->screenshot())), 0.5);

    writeText(folder.mapFile(), folder.heroAt(80));
    ASSERT_TRUE(reloads());
    EXPECT_FALSE(harness->level().problemBanner.shown());
    // The hero moved to 80, so the strip need not be identical to the clean one, only less than
    // half different.
    EXPECT_LT(pictures::differingShare(clean, topStrip(harness->screenshot())), 0.5);
}

TEST_F(LiveReload, SavingATemplateRestartsTheLevelWithItsValues)
{
    ASSERT_EQ(bossHealth(), 300);
    // Only the template is saved, and its new Health of 450 reaches the boss's maxHealth after the
    // rebuild.
    writeText(folder.bossTemplate(), DesignerFolder::bossTemplateText(450));
    ASSERT_TRUE(reloads()) << err.all();
    EXPECT_EQ(bossHealth(), 450);
    EXPECT_EQ(err.count("level.tmj: changed; the level starts again from it"), 1);
}

TEST(MapWatcher, DependsOnTheMapItsTilesetFilesPicturesTemplatesAndCharacterSheets)
{
    const DesignerFolder folder("quillmere_watch_dependencies");
    const tiled::TiledMap map = tiled::parseMapFile(folder.mapFile());
    ASSERT_EQ(map.status, tiled::ParseStatus::OK) << map.error;
    // The third argument is the game's own folder, used for the fallback paths in the expected
    // list.
    const auto files = MapWatcher::dependencies(map, folder.mapFile(), "game");
    // The order matters. The map comes first, then its tileset file, then the picture beside the
    // tileset and under game/Assets. The template follows, then each sheet: a full path as given,
    // otherwise beside the map first and under game second.
    const std::vector<fs::path> expected = {
        folder.mapFile(),
        folder.root / "tilesets" / "test.tsj",
        folder.tilesetPicture(),                // relative to the tileset file, not to the map
        fs::path("game/Assets/test_tiles.png"), // then beside the game's own map
        folder.bossTemplate(),
        folder.playerSheet(),                         // named by an absolute path
        folder.root / "Assets/Textures/skeleton.png", // beside the map, where the game looks first
        fs::path("game/Assets/Textures/skeleton.png"),
        folder.root / "Assets/Textures/boss.png",
        fs::path("game/Assets/Textures/boss.png"),
    };
    EXPECT_EQ(files, expected);
}

} // namespace
