// Each folder of src/ may include only the folders its line in CMakeLists.txt names: the build
// compiles each folder against a folder of links holding only the headers it may use, and checks
// every include, by whatever path, against the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome run(const std::string& command, const fs::path& scratch)
{
    const fs::path out = scratch / "output.txt";
    const int status = std::system((command + " > '" + out.string() + "' 2>&1").c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {status, text.str()};
}

class FolderArrows : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = fs::temp_directory_path() / ("quillmere-arrows-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // Each non-empty line of arrows.txt from the build directory becomes its own single-quoted
        // argument, appended after the tree path on every checker call.
        std::ifstream table(fs::path(QUILLMERE_BUILD_DIR) / "arrows.txt");
        std::string line;
        while (std::getline(table, line))
            if (!line.empty())
                arrows += " '" + line + "'";
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Runs the Python checker on a tree with the whole table, so both the real sources and planted
    // trees are judged by the same arrows.
    Outcome check(const fs::path& tree) const
    {
        return run("python3 '" + (source / "tools/build/check_arrows.py").string() + "' '" + tree.string() + "'" +
                       arrows,
                   scratch);
    }

    const fs::path source = QUILLMERE_SOURCE_DIR;
    std::string arrows;
    fs::path scratch;
};

TEST_F(FolderArrows, TheSourcesKeepTheTableAndAWrongArrowByAnyPathFails)
{
    // An empty table would leave the checker with no arrows at all, so the test stops before
    // judging anything.
    ASSERT_FALSE(arrows.empty());
    // The shipped sources must keep every arrow before planted files are tried.
    const Outcome shipped = check(source / "src");
    EXPECT_EQ(shipped.status, 0) << shipped.output;

    struct Case {
        const char* file;
        const char* line;
    };
    // Each case plants one include that breaks the table in a different way, and each runs in a
    // freshly rebuilt tree holding only empty folders and that file.
    const Case cases[] = {
        {"core/Planted.cpp", "#include \"screens/MenuState.hpp\""},        // the engine reaching the game
        {"objects/Planted.hpp", "#include \"../characters/StatsCP.hpp\""}, // by a relative path
        {"physics/Planted.cpp", "  #  include <boss/CharmBA.hpp>"},        // spaced, in angle brackets
        {"map/Planted.cpp", "#include \"core/AssetManager.hpp\""},         // the checker needs no window
        {"characters/Planted.hpp", "#include \"player/DashCP.hpp\""},      // downward only
        {"enemies/Planted.cpp", "#include \"player/PlayerAttackCP.hpp\""}, // sideways: ask the world
        {"boss/Planted.cpp", "#include \"player/InputCP.hpp\""},           // sideways: a stun is a question
        {"unlisted/Planted.cpp", "#include <vector>"},                     // a folder with no line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path tree = scratch / "src";
        fs::remove_all(tree);
        for (const char* area :
             {"core", "objects", "physics", "map", "characters", "player", "enemies", "boss", "screens"})
            fs::create_directories(tree / area);
        // Needed for the unlisted folder, which the loop above does not create.
        fs::create_directories((tree / c.file).parent_path());
        std::ofstream(tree / c.file) << "#pragma once\n" << c.line << "\n";
        const Outcome planted = check(tree);
        EXPECT_NE(planted.status, 0);
        // The report must name the folder that broke its arrow: the planted file's parent, for
        // example "enemies" for enemies/Planted.cpp.
        EXPECT_NE(planted.output.find(fs::path(c.file).parent_path().string()), std::string::npos) << planted.output;
    }
}

TEST_F(FolderArrows, AHeaderBeyondAFoldersArrowsDoesNotCompileThere)
{
    const fs::path layers = fs::path(QUILLMERE_BUILD_DIR) / "layers";
    std::ofstream(scratch / "uses_boss.cpp") << "#include \"boss/BossAttackCP.hpp\"\n";
    const std::string compile = std::string("'") + QUILLMERE_CXX_COMPILER + "' -std=c++17 -fsyntax-only -I '";
    const std::string file = "' '" + (scratch / "uses_boss.cpp").string() + "'";

    // Each folder's link directory holds only the headers its arrows allow; none of these four may
    // reach the boss, so a syntax-only compile must fail there and name the header.
    for (const char* below : {"core", "physics", "characters", "screens"}) {
        const Outcome lower = run(compile + (layers / below).string() + file, scratch);
        EXPECT_NE(lower.status, 0) << below << " could include the boss";
        EXPECT_NE(lower.output.find("boss/BossAttackCP.hpp"), std::string::npos) << lower.output;
    }
    // The level folder is allowed the boss headers, so the same file must compile against it.
    const Outcome level = run(compile + (layers / "level").string() + file, scratch);
    EXPECT_EQ(level.status, 0) << level.output;
}

} // namespace
