/*
 * Installs the build once per test process into a scratch prefix with cmake --install, then checks
 * the installed tree from outside it. The checks cover every expected file and icon size, the
 * desktop entry, AppStream metadata and manuals against their validators, and the game and map
 * checker run from an empty home folder with no display and no data folder named. The game is also
 * driven through its menu, and through a level given by --map, on screens of several sizes.
 * InstalledTree's static accessors hold the prefix, home and install result that SetUpTestSuite
 * fills and every test reads, and SetUp fails each test when the install did not succeed. Shell
 * commands go through runShell, which folds standard output and standard error into one string.
 */
#include "support/GameProcess.hpp"
#include "support/ImageCompare.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using pictures::differingShare;

// Long enough for the level to be built and drawn on a busy machine.
constexpr double levelLoadSeconds = 4.0;
// Software rendering of a 2560 x 1440 screen is slow when the machine is shared.
constexpr int busyMachineTimeoutSeconds = 240;

// Result of one shell command: status is the exit code, or -1 when the shell did not exit
// normally.
struct Command {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Runs the command through the shell with both streams redirected into a per-process temporary
// file, then reads that file back and deletes it. The redirection is appended to the whole string,
// so in `cd X && prog args` it applies to prog only, and in a pipeline to its last command.
Command runShell(const std::string& command)
{
    // One file per test process: ctest runs these side by side.
    const fs::path outFile =
        fs::temp_directory_path() / ("quillmere_install_command_" + std::to_string(getpid()) + ".txt");
    const int status = std::system((command + " > '" + outFile.string() + "' 2>&1").c_str());
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(outFile);
    // WIFEXITED is false when a signal ended the shell; such runs report -1, which no expected
    // status in these tests equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// `command -v` exits with 0 only when the shell can find the name as a command, so this tells
// whether a checker is installed.
bool haveTool(const std::string& name) { return runShell("command -v " + name).status == 0; }

// True when every pixel in the half-open area has zero red, green and blue; alpha is ignored, and
// an area of zero width or height counts as all black. The area must lie inside the image.
bool allBlack(const sf::Image& image, const sf::IntRect& area)
{
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const sf::Color c = image.getPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
            if (c.r != 0 || c.g != 0 || c.b != 0)
                return false;
        }
    return true;
}

// One `cmake --install` of this build into a scratch prefix, shared by the tests below, which
// run the installed programs from a folder that has nothing of the game in it.
class InstalledTree : public ::testing::Test {
protected:
    // Removing both folders first clears leftovers from an earlier process with the same id. Only
    // home is created here, since cmake --install makes the prefix. The install result is stored
    // rather than asserted, because each test checks it in SetUp.
    static void SetUpTestSuite()
    {
        // CTest runs each test in a process of its own, two at a time: each gets its own tree.
        const std::string own = std::to_string(getpid());
        prefix() = fs::temp_directory_path() / ("quillmere_install_prefix_" + own);
        home() = fs::temp_directory_path() / ("quillmere_install_home_" + own);
        fs::remove_all(prefix());
        fs::remove_all(home());
        fs::create_directories(home());
        installed() =
            runShell("cmake --install '" + std::string(QUILLMERE_BUILD_DIR) + "' --prefix '" + prefix().string() + "'");
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(prefix());
        fs::remove_all(home());
    }
    // ASSERT in SetUp stops each test before its body, so a failed install shows up in every test
    // with cmake's own output rather than as a list of absent files.
    void SetUp() override { ASSERT_EQ(installed().status, 0) << installed().output; }

    // Function-local statics give the static suite hooks and every test one shared value for the
    // life of the process.
    static fs::path& prefix()
    {
        static fs::path folder;
        return folder;
    }
    static fs::path& home()
    {
        static fs::path folder;
        return folder;
    }
    static Command& installed()
    {
        static Command command;
        return command;
    }
    // The game lies under games/ and the map checker under bin/, the same layout the file test
    // below expects.
    static std::string game() { return (prefix() / "games" / "quillmere").string(); }
    static std::string mapcheck() { return (prefix() / "bin" / "quillmere-mapcheck").string(); }
    // Runs an installed program from the scratch home, with no display and no data named.
    static Command fromHome(const std::string& program, const std::string& arguments)
    {
        // cd moves into the empty home so no relative Assets path resolves, and env -u removes
        // DISPLAY and QUILLMERE_DATA from the program's environment. The program must then find
        // its data from where it was installed, and the game meets the no-display case.
        return runShell("cd '" + home().string() + "' && env -u DISPLAY -u QUILLMERE_DATA '" + program + "' " +
                        arguments);
    }
};

TEST_F(InstalledTree, PutsEveryFileWhereDebianAndTheDesktopLookForIt)
{
    // Paths are relative to the prefix; the game's data sits under share/games/quillmere, and the
    // manuals and changelog are gzipped.
    const char* files[] = {
        "games/quillmere",
        "bin/quillmere-mapcheck",
        "share/games/quillmere/Assets/game.tmj",
        "share/games/quillmere/Assets/templates/Player.tj",
        "share/games/quillmere/Assets/templates/Spawner.tj",
        "share/games/quillmere/Assets/templates/Boss.tj",
        "share/games/quillmere/Assets/templates/Boundary.tj",
        "share/games/quillmere/Assets/Textures/tiles.png",
        "share/games/quillmere/Assets/Fonts/Perfect.ttf",
        "share/applications/io.github.quillmere.Quillmere.desktop",
        "share/metainfo/io.github.quillmere.Quillmere.metainfo.xml",
        "share/man/man6/quillmere.6.gz",
        "share/man/man1/quillmere-mapcheck.1.gz",
        "share/doc/quillmere/copyright",
        "share/doc/quillmere/changelog.gz",
    };
    for (const char* file : files)
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
    // Each hicolor size folder must hold a PNG that loads and has exactly that size. ASSERT stops
    // at the first icon that fails to load, since its size could not be checked.
    for (unsigned int size : {16u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        sf::Image icon;
        ASSERT_TRUE(icon.loadFromFile((prefix() / "share/icons/hicolor" / name / "apps/quillmere.png").string()))
            << name;
        EXPECT_EQ(icon.getSize(), sf::Vector2u(size, size)) << name;
    }
}

TEST_F(InstalledTree, DesktopEntryMetadataAndManualsPassTheirCheckers)
{
    struct Check {
        const char* tool;
        std::string command;
    };
    // The man checks pipe only the warnings: `2>&1 >/dev/null` sends man's standard error into the
    // pipe and drops the formatted page, and `! grep .` succeeds only when no line came through.
    // Any warning therefore makes the status non-zero. LC_ALL and MANWIDTH fix the locale and
    // width so the result does not depend on the terminal.
    const Check checks[] = {
        {"desktop-file-validate", "desktop-file-validate '" +
                                      (prefix() / "share/applications/io.github.quillmere.Quillmere.desktop").string() +
                                      "'"},
        {"appstreamcli", "appstreamcli validate --no-net --pedantic '" +
                             (prefix() / "share/metainfo/io.github.quillmere.Quillmere.metainfo.xml").string() + "'"},
        {"man", "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '" +
                    (prefix() / "share/man/man6/quillmere.6.gz").string() + "' 2>&1 >/dev/null | (! grep .)"},
        {"man", "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '" +
                    (prefix() / "share/man/man1/quillmere-mapcheck.1.gz").string() + "' 2>&1 >/dev/null | (! grep .)"},
    };
    for (const Check& check : checks) {
        // An absent checker is a failure, not a skip, and the loop goes on to the remaining
        // checks.
        if (!haveTool(check.tool)) {
            ADD_FAILURE() << check.tool << " is missing: tools/setup.sh installs it";
            continue;
        }
        const Command result = runShell(check.command);
        EXPECT_EQ(result.status, 0) << check.command << "\n" << result.output;
    }
    const Command desktop =
        runShell("cat '" + (prefix() / "share/applications/io.github.quillmere.Quillmere.desktop").string() + "'");
    // Matching up to the newline requires Exec to be the bare command with nothing after it, and
    // Icon to be the name the hicolor PNGs are installed under.
    EXPECT_NE(desktop.output.find("Exec=quillmere\n"), std::string::npos);
    EXPECT_NE(desktop.output.find("Icon=quillmere\n"), std::string::npos);
}

// Without a display: help and version print and succeed, the game says why it cannot start.
TEST_F(InstalledTree, OptionsWorkFromAnyFolderWithoutADisplay)
{
    struct Case {
        std::string arguments;
        int status;
        std::string printed; // a piece of what it prints
        // When set, the whole output must be exactly one newline-terminated line.
        bool oneLine;
    };
    // Exit statuses here are 0 for help and version and 1 when the game cannot start (no display,
    // no such map, a data folder without Assets). A command line it cannot parse gives 2, with the
    // usage printed after the message.
    const Case cases[] = {
        {"--help", 0, "Usage: quillmere [--fullscreen] [--windowed] [--map FILE] [--data DIR]", false},
        {"-h", 0, "--map FILE", false},
        {"--version", 0, "quillmere 1.", true},
        {"", 1, "quillmere: cannot open a window: no display", true},
        {"--windowed", 1, "no display", true},
        {"--bogus", 2, "quillmere: unknown option '--bogus'\nUsage: quillmere", false},
        {"--map", 2, "option '--map' needs a FILE", false},
        {"--map /no/such/level.tmj", 1, "quillmere: no map file /no/such/level.tmj", true},
        {"--data /", 1, "quillmere: --data names /, which holds no Assets folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quillmere " + c.arguments);
        const Command run = fromHome(game(), c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
        if (c.oneLine) {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        }
    }
}

TEST_F(InstalledTree, TheMapCheckerFindsTheInstalledMap)
{
    // With no argument the checker must find the installed map by itself: its report names the
    // map's full path under the prefix, and neither QUILLMERE_DATA nor the home folder points it
    // there.
    const Command run = fromHome(mapcheck(), "");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find((prefix() / "share/games/quillmere/Assets/game.tmj").string() + ": no problems found"),
              std::string::npos)
        << run.output;
}

struct ScreenCase {
    unsigned int width;
    unsigned int height;
    sf::IntRect topBar; // must stay black: the layout is taller or wider than the screen's shape
};

// Where a layout point is drawn on a screen: the 1920 x 1080 layout scaled to fit, centred.
sf::Vector2i onScreen(const ScreenCase& screen, float layoutX, float layoutY)
{
    // Worked case for 1280 x 1024: the scale is min(0.667, 0.948) = 0.667, so the layout is drawn
    // 1280 x 720, left is 0 and top is (1024 - 720) / 2 = 152. The Start centre (960, 590) then
    // lands at (640, 545), since the cast truncates towards zero.
    const float scale = std::min(screen.width / 1920.f, screen.height / 1080.f);
    const float left = (screen.width - 1920.f * scale) / 2.f;
    const float top = (screen.height - 1080.f * scale) / 2.f;
    return sf::Vector2i(static_cast<int>(left + layoutX * scale), static_cast<int>(top + layoutY * scale));
}

// The installed game, started from the home folder, on three screen sizes: the title menu
// fills the screen's own mode, a click where "Start" is drawn reaches the level.
TEST_F(InstalledTree, StartReachesTheLevelOnScreensOfThreeSizes)
{
    // Only the 5:4 screen has bars: its 152 black rows above the layout cover the 150-row band
    // checked. The two 16:9 screens have an empty topBar and skip that check.
    const ScreenCase screens[] = {
        {1920, 1080, {}},
        {1280, 1024, {0, 0, 1280, 150}},
        {2560, 1440, {}},
    };
    // The Start button's centre in the layout.
    const float startX = 960.f;
    const float startY = 590.f;
    for (const ScreenCase& screen : screens) {
        const std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(name);
        const std::string menuShot = (home() / ("menu_" + name + ".png")).string();
        const std::string levelShot = (home() / ("level_" + name + ".png")).string();
        const sf::Vector2i start = onScreen(screen, startX, startY);
        // Steps run in the order chained: a menu screenshot, a click at Start's computed place, a
        // wait for the level, then a second screenshot. run gets the longer timeout because the
        // 2560 x 1440 case renders slowly.
        const GameProcess::Result run = GameProcess(home().string())
                                            .program(game())
                                            .screen(screen.width, screen.height)
                                            .screenshot(menuShot)
                                            .click(start.x, start.y)
                                            .wait(levelLoadSeconds)
                                            .screenshot(levelShot)
                                            .run(busyMachineTimeoutSeconds);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(run.aliveAtEscape);
        // `All done\n` on standard output is the line the test expects when the game ends
        // normally.
        EXPECT_NE(run.out.find("All done\n"), std::string::npos) << run.out;

        sf::Image menu;
        sf::Image level;
        ASSERT_TRUE(menu.loadFromFile(menuShot));
        ASSERT_TRUE(level.loadFromFile(levelShot));
        // The menu shot must match the screen mode exactly, showing the game took the screen's own
        // size.
        ASSERT_EQ(menu.getSize(), sf::Vector2u(screen.width, screen.height));
        ASSERT_EQ(level.getSize(), menu.getSize());
        // A differingShare above 0.25 between the two shots is taken as the level having replaced
        // the menu.
        EXPECT_GT(differingShare(menu, level), 0.25) << "the level replaced the menu";
        if (screen.topBar.width > 0) {
            EXPECT_TRUE(allBlack(menu, screen.topBar)) << "the menu keeps its shape";
            EXPECT_TRUE(allBlack(level, screen.topBar)) << "the level keeps its shape";
        }
    }
}

// --map plays a map kept anywhere: its templates, its tileset and the hero's sheet lie beside it,
// the other characters come from the installed data, and the level shows without passing the menu.
TEST_F(InstalledTree, AMapFromAnotherFolderIsPlayedStraightAway)
{
    // The folder name holds a space, so every path the game builds from --map must survive it.
    const fs::path maps = home() / "my maps";
    fs::create_directories(maps / "Textures");
    const fs::path data = prefix() / "share/games/quillmere/Assets";
    fs::copy_file(data / "Textures" / "tiles.png", maps / "Textures" / "tiles.png",
                  fs::copy_options::overwrite_existing);
    // The player sheet is copied beside the map under a new name, so the game can find it only
    // through the rewritten template.
    fs::copy_file(data / "Textures" / "player.png", maps / "hero.png", fs::copy_options::overwrite_existing);
    fs::copy_file(data / "game.tmj", maps / "arena.tmj", fs::copy_options::overwrite_existing);
    fs::copy(data / "templates", maps / "templates",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(data / "templates" / "Player.tj");
    std::stringstream text;
    text << in.rdbuf();
    // In the raw string each `\\\\` is a regex for two backslash characters in the file. The match
    // is the template's path to the installed player sheet, which is replaced by the bare name of
    // the copy beside the map. ASSERT_NE stops the test when nothing matched, since the copy would
    // then still name the installed sheet.
    const std::string hero =
        std::regex_replace(text.str(), std::regex(R"(Assets\\\\Textures\\\\player\.png)"), "hero.png");
    ASSERT_NE(hero, text.str());
    std::ofstream(maps / "templates" / "Player.tj") << hero;

    const std::string menuShot = (home() / "menu.png").string();
    const std::string levelShot = (home() / "level.png").string();
    // This first run only makes references: the menu, and the level reached by clicking Start on
    // the default screen. Its result is not checked.
    GameProcess(home().string())
        .program(game())
        .screenshot(menuShot)
        .click(960, 590)
        .wait(levelLoadSeconds)
        .screenshot(levelShot)
        .run();
    const std::string mapShot = (home() / "map_level.png").string();
    // The --map run has no click: the level must already show by the time of the screenshot,
    // without the menu's Start.
    const GameProcess::Result run = GameProcess(home().string())
                                        .program(game())
                                        .arguments({"--map", (maps / "arena.tmj").string()})
                                        .wait(levelLoadSeconds)
                                        .screenshot(mapShot)
                                        .run();
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.aliveAtEscape);
    // The absence of these messages is the test's sign that every file the map names, beside it or
    // installed, was loaded.
    EXPECT_EQ(run.out.find("The file has not been found"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Could not"), std::string::npos) << run.err;

    sf::Image shot;
    sf::Image menu;
    sf::Image level;
    ASSERT_TRUE(shot.loadFromFile(mapShot));
    ASSERT_TRUE(menu.loadFromFile(menuShot));
    ASSERT_TRUE(level.loadFromFile(levelShot));
    const double fromMenu = differingShare(shot, menu);
    const double fromLevel = differingShare(shot, level);
    EXPECT_GT(fromMenu, 0.25);
    // Worked case: if the map shot differs from the menu by 0.6, it must differ from the Start
    // level by less than 0.3, so it is far nearer the level than the menu.
    EXPECT_LT(fromLevel, fromMenu / 2) << "the same level as after Start";
}

} // namespace
