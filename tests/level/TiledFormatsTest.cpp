// Maps as Tiled saves them by default (TMX, with TSX tilesets), and the variants a designer
// meets with maps made elsewhere: each gets the same answer from the checker and from the game.
#include "support/ErrCapture.hpp"
#include "support/LevelHarness.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string,
// because its buffer yields no characters.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces only the first occurrence of `from`. If `from` is absent, a non-fatal failure naming it
// is recorded and the text comes back unchanged, so the other cases still run.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Runs the checker through the shell from the source folder and sends its standard output to
// checker.txt beside the map, then reads that file back into `output`. Each path is wrapped in
// single quotes so spaces survive.
int runChecker(const fs::path& map, std::string& output)
{
    const fs::path out = map.parent_path() / "checker.txt";
    const int status = std::system(("cd '" + std::string(QUILLMERE_SOURCE_DIR) + "' && '" + QUILLMERE_MAPCHECK_EXE +
                                    "' '" + map.string() + "' > '" + out.string() + "'")
                                       .c_str());
    output = fileText(out);
    // `std::system` returns a wait status here. The checker's exit code is returned only when it
    // exited normally; a run ended any other way, such as by a signal, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The test tiles again with a margin of 1 and 1 pixel between tiles, in a colour no tile has.
void writePaddedTiles(const fs::path& file)
{
    sf::Image tiles;
    ASSERT_TRUE(tiles.loadFromFile((LevelHarness::fixtureFolder() / "test_tiles.png").string()));
    constexpr unsigned int tile = 32;
    sf::Image padded;
    // Width 2 + 8*32 + 7 = 265 allows one margin pixel on each side and seven one-pixel gaps
    // between eight columns. Height 2 + 2*32 + 1 = 67 does the same for two rows. Both match the
    // width and height declared in padded.tsx.
    padded.create(2 + 8 * tile + 7, 2 + 2 * tile + 1, sf::Color(0, 255, 255));
    // Tile `index` goes to column index % 8 and row index / 8. For example, index 9 is copied from
    // (32, 32) in the source to (1 + 33, 1 + 33) = (34, 34), past the margin and one gap.
    for (unsigned int index = 0; index < 16; ++index)
        padded.copy(
            tiles, 1 + (index % 8) * (tile + 1), 1 + (index / 8) * (tile + 1),
            sf::IntRect(static_cast<int>((index % 8) * tile), static_cast<int>((index / 8) * tile), tile, tile));
    ASSERT_TRUE(padded.saveToFile(file.string()));
}

TEST(TiledFormats, TheCheckerAndTheGameGiveTheSameAnswer)
{
    // The process id in the folder name keeps concurrent runs apart. Clearing the folder first
    // removes anything a previous run with the same id left behind.
    const fs::path folder = fs::temp_directory_path() / ("quillmere_formats_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(LevelHarness::fixtureFolder() / "test_tiles.png", folder / "test_tiles.png");
    writePaddedTiles(folder / "padded_tiles.png");
    // The margin="1" and spacing="1" here must agree with writePaddedTiles. A reader that ignored
    // them would cut tiles across the cyan gaps.
    std::ofstream(folder / "padded.tsx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="padded" tilewidth="32" tileheight="32" spacing="1" margin="1" tilecount="16" columns="8">
 <image source="padded_tiles.png" width="265" height="67"/>
</tileset>)";
    // columns="0" and an image inside the `<tile>` element make this a collection of images rather
    // than one sheet cut into tiles.
    std::ofstream(folder / "props.tsx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="props" tilewidth="32" tileheight="32" tilecount="1" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0"><image width="256" height="64" source="test_tiles.png"/></tile>
</tileset>)";

    // The checker's clean fixture as Tiled 1.8 saves it in its default format.
    const std::string clean = fileText(LevelHarness::fixtureFolder() / "mapcheck_clean.tmx");
    // This must match the fixture's text exactly, since `replaced` matches it literally. The
    // tileset cases swap it for a reference to an external .tsx file.
    const std::string embedded =
        R"(<tileset firstgid="1" name="test" tilewidth="32" tileheight="32" tilecount="16" columns="8">
  <image source="test_tiles.png" width="256" height="64"/>
 </tileset>)";
    const std::string ground = R"(<layer id="1" name="Ground" width="6" height="4">)";
    struct Case {
        const char* name;
        std::string text;
        int checkerStatus; // 0 clean, 1 problems, 2 not read
        std::string line;  // in the checker's report and in what the game says ("" for none)
        bool built;        // the game builds the level's player
    };
    // Each case gives the checker's expected exit status, a line that both the checker's report
    // and the game must contain, and whether the game still builds the player. Tint is reported as
    // a problem (status 1) that still lets the level be built.
    const Case cases[] = {
        {"as Tiled saves it", clean, 0, "", true},
        {"with a margin-and-spacing tileset",
         replaced(clean, embedded, R"(<tileset firstgid="1" source="padded.tsx"/>)"), 0, "", true},
        {"isometric", replaced(clean, "orientation=\"orthogonal\"", "orientation=\"isometric\""), 2,
         "orientation \"isometric\" is not supported; the game draws orthogonal maps only", false},
        {"with an image-collection tileset", replaced(clean, embedded, R"(<tileset firstgid="1" source="props.tsx"/>)"),
         2, "tileset file \"props.tsx\" \"props\" is a collection of images (a picture per tile)", false},
        {"with parallax and tint",
         replaced(clean, ground,
                  R"(<layer id="1" name="Ground" width="6" height="4" parallaxx="0.5" tintcolor="#ff336699">)"),
         1, "layer \"Ground\": tint colour #ff336699 is not drawn", true},
    };
    // Every case overwrites the same map.tmx, so the checker and the game both read only the
    // current case's text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path map = folder / "map.tmx";
        std::ofstream(map) << c.text;
        std::string report;
        EXPECT_EQ(runChecker(map, report), c.checkerStatus) << report;
        // For cases whose line is "", `find` returns 0, so this check always passes for them.
        EXPECT_NE(report.find(c.line), std::string::npos) << report;

        // The capture is created before the harness so that it records everything the game says
        // while loading the map.
        ErrCapture said;
        LevelHarness::Options options;
        options.assetRoot = folder;
        options.mapFile = "map.tmx";
        LevelHarness harness(options);
        harness.step();
        EXPECT_EQ(harness.find("Player") != nullptr, c.built) << said.all();
        // The game must say the case's line exactly once, not merely somewhere in its output.
        if (!c.line.empty())
            EXPECT_EQ(said.count(c.line), 1) << said.all();
        // No case may produce this message, including the padded tileset, whose margin and spacing
        // shrink the usable image.
        EXPECT_EQ(said.count("is narrower than one tile"), 0) << said.all();
    }
    fs::remove_all(folder);
}

} // namespace
