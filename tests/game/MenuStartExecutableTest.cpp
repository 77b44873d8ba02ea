#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Share of pixels that differ between two pictures of the same size.
double differingShare(const sf::Image& a, const sf::Image& b)
{
    const sf::Vector2u size = a.getSize();
    std::size_t differing = 0;
    for (unsigned int y = 0; y < size.y; ++y)
        for (unsigned int x = 0; x < size.x; ++x)
            differing += a.getPixel(x, y) != b.getPixel(x, y);
    return static_cast<double>(differing) / (static_cast<double>(size.x) * size.y);
}

// Starts the real game, clicks "Start" on the title menu (centred 50 pixels below the
// middle of the 1920 x 1080 full-screen window), checks the level replaced the menu on
// screen, then leaves with Escape.
TEST(GameExecutable, ClickingStartLeavesTheMenuAndEscapeStillEndsTheGame)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    const std::string out = "/tmp/quillmere_start_out.txt";
    const std::string rc = "/tmp/quillmere_start_rc.txt";
    const std::string alive = "/tmp/quillmere_start_alive.txt";
    const std::string menuShot = "/tmp/quillmere_start_menu.png";
    const std::string levelShot = "/tmp/quillmere_start_level.png";
    const std::string scriptPath = "/tmp/quillmere_start_click.sh";
    std::remove(rc.c_str());
    std::remove(alive.c_str());
    std::remove(menuShot.c_str());
    std::remove(levelShot.c_str());
    // The title shows the frame rate once frames run, that is once the full-screen window is up.
    std::ofstream(scriptPath) << "cd '" << QUILLMERE_SOURCE_DIR << "'\n"
                              << "'" << QUILLMERE_GAME_EXE << "' > " << out << " 2>/dev/null &\n"
                              << "pid=$!\n"
                              << "wid=$(xdotool search --sync --name 'QUILLMERE - ' | head -n1)\n"
                              << "sleep 1\n"
                              << "import -window root " << menuShot << "\n"
                              << "xdotool mousemove --sync 960 590\n"
                              << "sleep 0.3\n"
                              << "xdotool click 1\n"
                              << "sleep 2\n"
                              << "import -window root " << levelShot << "\n"
                              << "kill -0 $pid 2>/dev/null && echo alive > " << alive << "\n"
                              << "xdotool windowfocus --sync \"$wid\" 2>/dev/null\n"
                              << "xdotool key Escape\n"
                              << "wait $pid\n"
                              << "echo $? > " << rc << "\n";
    ASSERT_EQ(std::system(("timeout 60 sh " + scriptPath).c_str()), 0);
    EXPECT_EQ(readText(rc), "0\n");
    EXPECT_EQ(readText(alive), "alive\n") << "the click must not have closed the game";
    EXPECT_NE(readText(out).find("All done\n"), std::string::npos) << readText(out);

    sf::Image menu;
    sf::Image level;
    ASSERT_TRUE(menu.loadFromFile(menuShot));
    ASSERT_TRUE(level.loadFromFile(levelShot));
    ASSERT_EQ(menu.getSize(), level.getSize());
    EXPECT_GT(differingShare(menu, level), 0.25);
}

} // namespace
