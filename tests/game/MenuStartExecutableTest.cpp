#include "support/GameProcess.hpp"
#include "support/ImageCompare.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using pictures::differingShare;

// Starts the real game, clicks "Start" on the title menu (centred 50 pixels below the
// middle of the 1920 x 1080 full-screen window), checks the level replaced the menu on
// screen, then leaves with Escape.
TEST(GameExecutable, ClickingStartLeavesTheMenuAndEscapeStillEndsTheGame)
{
    const std::string menuShot = "/tmp/quillmere_start_menu.png";
    const std::string levelShot = "/tmp/quillmere_start_level.png";
    std::remove(menuShot.c_str());
    std::remove(levelShot.c_str());
    const GameProcess::Result run =
        GameProcess(QUILLMERE_SOURCE_DIR).screenshot(menuShot).click(960, 590).wait(2).screenshot(levelShot).run();
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.aliveAtEscape) << "the click must not have closed the game";
    EXPECT_NE(run.out.find("All done\n"), std::string::npos) << run.out;

    sf::Image menu;
    sf::Image level;
    ASSERT_TRUE(menu.loadFromFile(menuShot));
    ASSERT_TRUE(level.loadFromFile(levelShot));
    ASSERT_EQ(menu.getSize(), level.getSize());
    EXPECT_GT(differingShare(menu, level), 0.25);
}

} // namespace
