#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

namespace {

// Starts the real game, presses Escape on the title menu and checks what it printed.
TEST(GameExecutable, EscapeClosesTheWindowAndTheGameSaysAllDone)
{
    const GameProcess::Result run = GameProcess(QUILLMERE_SOURCE_DIR).run();
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.aliveAtEscape);
    const auto first = run.out.find("Press ESC to close the window\n");
    const auto last = run.out.find("All done\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(last, std::string::npos) << run.out;
    EXPECT_LT(first, last);
}

} // namespace
