// The engine (core, objects, physics) must not include the game (level, player, enemies, boss,
// screens): the build compiles each library against a folder holding only the headers it may use,
// and checks the engine's sources for game headers reached by any other path.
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

// Runs the command through the shell with stdout and stderr sent to a file in scratch and reads
// that file back, so a failing check can print what the tool said; status is system()'s raw
// return, so it is only compared with zero.
Outcome run(const std::string& command, const fs::path& scratch)
{
    const fs::path out = scratch / "output.txt";
    const int status = std::system((command + " > '" + out.string() + "' 2>&1").c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {status, text.str()};
}

class EngineLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs out of each other's folders; anything left under the
        // same name by an earlier run is removed first.
        scratch = fs::temp_directory_path() / ("quillmere-layers-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    const fs::path source = QUILLMERE_SOURCE_DIR;
    const std::string checker = (source / "tools/build/check_layers.sh").string();
    fs::path scratch;
};

TEST_F(EngineLayerTest, TheCheckerPassesTheSourcesAndCatchesAGameHeaderByAnyPath)
{
    // The real sources must pass the checker before planted files are tried.
    const Outcome shipped = run("'" + checker + "' '" + (source / "src").string() + "'", scratch);
    EXPECT_EQ(shipped.status, 0) << shipped.output;

    struct Case {
        const char* file;
        const char* line;
    };
    // Three ways of reaching a game header: a plain quoted path, a relative path climbing out of
    // objects, and a spaced directive with angle brackets.
    const Case cases[] = {
        {"core/Planted.cpp", "#include \"screens/MenuState.hpp\""},
        {"objects/Planted.hpp", "#include \"../player/StatsCP.hpp\""},
        {"physics/Planted.cpp", "  #  include <boss/CharmBA.hpp>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path tree = scratch / "src";
        // The tree is rebuilt for each case, so the planted file is the only source the checker
        // sees.
        fs::remove_all(tree);
        for (const char* area : {"core", "objects", "physics"})
            fs::create_directories(tree / area);
        std::ofstream(tree / c.file) << "#pragma once\n" << c.line << "\n";
        const Outcome planted = run("'" + checker + "' '" + tree.string() + "'", scratch);
        EXPECT_NE(planted.status, 0);
        // The failure must name the planted file, not just fail.
        EXPECT_NE(planted.output.find(c.file), std::string::npos) << planted.output;
    }
}

TEST_F(EngineLayerTest, AGameHeaderDoesNotCompileAgainstTheEnginesHeaders)
{
    // Each layer folder holds only the headers its library may use; a syntax-only compile against
    // the engine's folder must fail on the boss header and name it, while the game's folder must
    // accept it.
    const fs::path layers = fs::path(QUILLMERE_BUILD_DIR) / "layers";
    std::ofstream(scratch / "uses_boss.cpp") << "#include \"boss/BossAttackCP.hpp\"\n";
    const std::string compile = std::string("'") + QUILLMERE_CXX_COMPILER + "' -std=c++17 -fsyntax-only -I '";
    const std::string file = "' '" + (scratch / "uses_boss.cpp").string() + "'";

    const Outcome engine = run(compile + (layers / "quillmere_engine").string() + file, scratch);
    EXPECT_NE(engine.status, 0) << "an engine source could include the boss";
    EXPECT_NE(engine.output.find("boss/BossAttackCP.hpp"), std::string::npos) << engine.output;

    const Outcome game = run(compile + (layers / "quillmere_game").string() + file, scratch);
    EXPECT_EQ(game.status, 0) << game.output;
}

} // namespace
