/*
 * Tests the map checker in two ways. Some tests call MapChecker in process on the text of a clean
 * fixture in which one substring has been replaced, then look for a phrase among the returned
 * lines. Others run the checker executable through the shell and check its exit status and
 * standard output. The command tests write scratch files and folders named after the process id,
 * so two test runs can share /tmp, and they remove their folders when done.
 */
#include "map/MapChecker.hpp"
#include "support/TextEdit.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

const std::string fixtureDir = QUILLMERE_FIXTURE_DIR;

// Read again on every call, so each case edits the untouched fixture.
std::string cleanMapText()
{
    std::ifstream in(fixtureDir + "/mapcheck_clean.tmj");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The edited text must still parse, so a replacement that broke the JSON fails here and never
// reaches the checker. The given map path places the map in the fixture folder.
std::vector<std::string> check(const std::string& text)
{
    const tiled::TiledMap map = tiled::parseMapText(text, fixtureDir);
    EXPECT_EQ(map.status, tiled::ParseStatus::OK) << map.error;
    return MapChecker(map, fixtureDir + "/checked.tmj", QUILLMERE_SOURCE_DIR).run();
}

TEST(MapChecker, TheCleanFixtureAndTheShippedMapHaveNoProblems)
{
    // The clean fixture and the shipped map must both give no lines at all.
    EXPECT_EQ(check(cleanMapText()), std::vector<std::string>{});
    const tiled::TiledMap shipped = tiled::parseMapFile(std::string(QUILLMERE_SOURCE_DIR) + "/Assets/game.tmj");
    ASSERT_EQ(shipped.status, tiled::ParseStatus::OK) << shipped.error;
    EXPECT_EQ(MapChecker(shipped, std::string(QUILLMERE_SOURCE_DIR) + "/Assets/game.tmj", QUILLMERE_SOURCE_DIR).run(),
              std::vector<std::string>{});
}

// Each case replaces from with to in the fixture text; an empty to deletes the text.
struct BrokenMap {
    const char* fault;
    std::string from;
    std::string to;
    std::string expected; // a part of the one line that must report it
};

TEST(MapChecker, EachFaultIsReportedOnALineNamingWhereAndWhat)
{
    const std::vector<BrokenMap> cases = {
        {"layer without LayerNr", R"("properties": [ { "name": "LayerNr", "type": "int", "value": 2 } ],)", "",
         "layer \"Walls\": property \"LayerNr\" missing"},
        {"ObjectGroup in the wrong case", R"("value": "Player" })", R"("value": "player" })",
         "object 2 \"Hero\" at (40, 60): \"ObjectGroup\" is \"player\", expected exactly \"Player\""},
        {"ObjectGroup with a trailing blank", R"("value": "Spawner" })", R"("value": "Spawner " })",
         "expected exactly \"Spawner\""},
        {"unknown ObjectGroup", R"("value": "Boundary" })", R"("value": "Door" })", "unknown \"ObjectGroup\" \"Door\""},
        {"object without ObjectGroup", R"({ "name": "ObjectGroup", "type": "string", "value": "Boundary" },)", "",
         "object 1 \"Top\" at (0, 0) in layer \"Characters\": property \"ObjectGroup\" missing"},
        {"Mass typed int", R"({ "name": "Mass", "type": "float", "value": 1.0 },
                          { "name": "AttackRange")",
         R"({ "name": "Mass", "type": "int", "value": 1 },
                          { "name": "AttackRange")",
         "(Player): property \"Mass\": expected float, found int (the game reads it as 0)"},
        {"missing builder property", R"({ "name": "Velocity", "type": "int", "value": 0 },)", "",
         "object 4 \"Queen\" at (120, 70) (Boss): property \"Velocity\" missing; expected int"},
        {"boundary named like the boss", R"("value": "Top" })", R"("value": "BossWall" })",
         "id \"BoundaryBossWall\" contains \"Boss\""},
        {"spawner numbered like a player", R"("name": "SpawnerNr", "type": "string", "value": "1")",
         R"("name": "SpawnerNr", "type": "string", "value": "Player")", "id \"SpawnerPlayer\" contains \"Player\""},
        {"no boss", R"("value": "Boss" },)", R"("value": "Gone" },)", "map: no object with \"ObjectGroup\" \"Boss\""},
        {"no player", R"("value": "Player" })", R"("value": "Nobody" })",
         "map: no object with \"ObjectGroup\" \"Player\""},
        {"tileset image missing", R"("image": "test_tiles.png")", R"("image": "nothing.png")",
         "tileset \"test\": image \"nothing.png\" not found"},
        {"character texture missing", R"(Textures\\boss.png)", R"(Textures\\queen.png)",
         "property \"BossTexture\": texture \"Assets\\Textures\\queen.png\" not found"},
        {"tile id in no tileset", "1,1,1,1,1,1, 1,1,1,1,1,1, 1,1,1,1,1,1, 1,1,1,1,1,1",
         "1,1,1,1,1,1, 1,1,1,1,1,1, 1,1,1,99,1,1, 1,1,1,1,1,1",
         "layer \"Ground\": tile id 99 at cell (3, 2) is in no tileset"},
        {"wall tile without boundary", "0,0,0,0,0,0, 0,0,0,0,0,0, 0,0,0,0,0,0] }",
         "0,0,0,0,0,0, 0,0,0,0,0,0, 0,0,0,0,0,2] }", "wall tile at cell (5, 3) has no boundary over it"},
        {"tiles of a tileset whose image is missing, one line per layer", R"("image": "test_tiles.png")",
         R"("image": "nothing.png")",
         "layer \"Ground\": 24 tiles come from tileset \"test\", whose image is missing; the first at cell (0, 0)"},
        {"many tiles in no tileset, one line", "1,1,1,1,1,1, 1,1,1,1,1,1, 1,1,1,1,1,1, 1,1,1,1,1,1",
         "1,1,1,1,1,1, 1,1,1,1,1,1, 1,1,99,99,99,99, 99,99,1,1,1,1",
         "layer \"Ground\": 6 tiles are in no tileset, the first (id 99) at cell (2, 2)"},
        {"many walls without boundary, one line", "0,0,0,0,0,0, 0,0,0,0,0,0, 0,0,0,0,0,0] }",
         "0,0,0,0,0,0, 2,2,2,0,0,0, 0,0,0,0,0,0] }",
         "layer \"Walls\": 3 wall tiles have no boundary over them, the first at cell (0, 2)"},
        {"object layer numbered like the ground", R"({ "name": "LayerNr", "type": "int", "value": 3 })",
         R"({ "name": "LayerNr", "type": "int", "value": 0 })",
         "layer \"Characters\": \"objectgroup\" layer with \"LayerNr\" 0: it is drawn with the ground but does "
         "not size the enemies' grid"},
        {"tilesets whose ids overlap", R"("tilesets": [ {)",
         R"("tilesets": [ { "firstgid": 9, "name": "more", "image": "test_tiles.png", "tilecount": 16 }, {)",
         "tileset \"test\" (ids 1 to 16) overlaps tileset \"more\" (ids 9 to 24)"},
        {"boundary over floor", R"("width": 192, "height": 32)", R"("width": 192, "height": 64)",
         "object 1 \"Top\" at (0, 0) (Boundary): covers 6 cell(s) with no wall tile"},
    };
    // A case passes when any one line contains its expected phrase. All lines are gathered for the
    // failure message.
    for (const auto& broken : cases) {
        const auto problems = check(replaced(cleanMapText(), broken.from, broken.to));
        bool found = false;
        std::string all;
        for (const auto& line : problems) {
            found = found || line.find(broken.expected) != std::string::npos;
            all += "\n  " + line;
        }
        EXPECT_TRUE(found) << broken.fault << ": expected a line containing\n  " << broken.expected << "\ngot:" << all;
    }
}

// A file of this test process's own in /tmp: two builds' tests may run side by side.
std::string scratchFile(const std::string& name)
{
    return "/tmp/quillmere_mapcheck_" + std::to_string(getpid()) + "_" + name;
}

int runMapcheck(const std::string& arguments, std::string& output)
{
    const std::string outFile = scratchFile("out.txt");
    // The command runs from the source folder, so the checker's default map, Assets/game.tmj, is
    // found relative to it. The arguments are appended as given, so callers quote paths
    // themselves. std::system returns a wait status, which is decoded below; -1 means the checker
    // did not exit by itself.
    const int status = std::system(("cd '" + std::string(QUILLMERE_SOURCE_DIR) + "' && '" + QUILLMERE_MAPCHECK_EXE +
                                    "' " + arguments + " > " + outFile)
                                       .c_str());
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MapCheckerCommand, ExitStatusSaysCleanProblemsOrUnreadable)
{
    std::string output;
    // With no argument the checker reads the shipped map.
    EXPECT_EQ(runMapcheck("", output), 0) << output;
    EXPECT_NE(output.find("Assets/game.tmj: no problems found"), std::string::npos) << output;

    const std::string broken = scratchFile("broken.tmj");
    std::ofstream(broken) << replaced(cleanMapText(), R"("value": "Player" })", R"("value": "player" })");
    EXPECT_EQ(runMapcheck(broken, output), 1) << output;
    EXPECT_NE(output.find("expected exactly \"Player\""), std::string::npos) << output;

    EXPECT_EQ(runMapcheck("/tmp/quillmere_no_such_map.tmj", output), 2) << output;
    EXPECT_NE(output.find("cannot be read"), std::string::npos) << output;
    const std::string infinite = scratchFile("infinite.tmj");
    // A map that parses but declares itself infinite is unreadable (status 2), not a map with
    // problems.
    std::ofstream(infinite) << replaced(cleanMapText(), R"("infinite": false)", R"("infinite": true)");
    EXPECT_EQ(runMapcheck(infinite, output), 2) << output;
    EXPECT_NE(output.find("infinite maps are not supported"), std::string::npos) << output;
}

// A shared map that reads files from outside its folder and the game's is named for it, and no
// name from the map reaches the terminal unescaped.
TEST(MapCheckerCommand, WarnsOfFilesOutsideTheFoldersAndEscapesTheMapsBytes)
{
    const std::string outside = scratchFile("outside.tmj");
    // The image path climbs to /etc/passwd, and the tileset name holds an escape sequence and a
    // carriage return written as JSON escapes. The expected line shows them as the text \x1b and
    // \r, and status 1 means reading outside the folders counts as a problem, not as an unreadable
    // map.
    std::ofstream(outside) << replaced(
        replaced(cleanMapText(), R"("image": "test_tiles.png")", R"("image": "../../../../../../../../etc/passwd")"),
        R"("name": "test")", R"("name": "te\u001b[2Jst\r")");
    std::string output;
    EXPECT_EQ(runMapcheck(outside, output), 1) << output;
    EXPECT_NE(output.find("tileset \"te\\x1b[2Jst\\r\": image \"../../../../../../../../etc/passwd\": read from "
                          "\"/etc/passwd\", outside the map's folder and the game's data folder"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    EXPECT_EQ(output.find('\r'), std::string::npos) << output;
}

// A designer's map in a folder of its own names a sheet kept beside it: the checker finds it
// there, as the game does, and says where it looked when it is gone.
TEST(MapCheckerCommand, FindsACharacterSheetBesideTheMapAsTheGameDoes)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere_mapcheck_beside_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sheets");
    // The fixture's tileset image is copied beside the map, so only the character sheet is at
    // issue.
    std::filesystem::copy_file(fixtureDir + "/test_tiles.png", folder / "test_tiles.png");
    std::filesystem::copy_file(std::string(QUILLMERE_SOURCE_DIR) + "/Assets/Textures/player.png",
                               folder / "sheets" / "hero.png");
    const std::string map = (folder / "level.tmj").string();
    // Replaces the fixture's backslashed game path with a path relative to the map's own folder.
    std::ofstream(map) << replaced(cleanMapText(), R"(Assets\\Textures\\player.png)", "sheets/hero.png");

    std::string output;
    // The path is single-quoted because the temporary folder's name passes through the shell.
    EXPECT_EQ(runMapcheck("'" + map + "'", output), 0) << output;
    EXPECT_NE(output.find("level.tmj: no problems found"), std::string::npos) << output;

    // The same map without its sheet must give status 1, with a line that names the first place
    // searched.
    std::filesystem::remove(folder / "sheets" / "hero.png");
    EXPECT_EQ(runMapcheck("'" + map + "'", output), 1) << output;
    EXPECT_NE(output.find("property \"PlayerTexture\": texture \"sheets/hero.png\" not found (looked for \"" +
                          (folder / "sheets" / "hero.png").string() + "\" nor"),
              std::string::npos)
        << output;
    std::filesystem::remove_all(folder);
}

// The shipped map copied into a folder of its own with only its templates: its tileset's picture
// is found in the game's data, where the game finds it, so the checker has nothing to say.
TEST(MapCheckerCommand, FindsTheTilesOfAMapCopiedWithOnlyItsTemplatesInTheGamesData)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere_mapcheck_copied_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path shipped = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "Assets";
    // Only the map and its templates are copied, not the tileset's image, which must then be found
    // in the game's Assets.
    std::filesystem::copy_file(shipped / "game.tmj", folder / "game.tmj");
    std::filesystem::copy(shipped / "templates", folder / "templates", std::filesystem::copy_options::recursive);

    std::string output;
    EXPECT_EQ(runMapcheck("'" + (folder / "game.tmj").string() + "'", output), 0) << output;
    EXPECT_NE(output.find("no problems found"), std::string::npos) << output;
    std::filesystem::remove_all(folder);
}

} // namespace
