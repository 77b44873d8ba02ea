// The real game driven from the keyboard alone: the title's difficulty and the options screen
// change the player's own settings file, line by line, and leave the rest of it as it was.
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

namespace {

// Pressed one at a time, a frame or more apart, as a player would.
GameProcess& press(GameProcess& game, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
        game.key(key).wait(0.25);
    return game;
}

} // namespace

TEST(MenusExecutable, TitleAndOptionsChangeOnlyTheLinesTheySetInAHandEditedFile)
{
    const std::string mine = "# my own notes, keep them\n"
                             "[audio]\n"
                             "music_volume = 100   # loud\n"
                             "[display]\n"
                             "mode = windowed\n"
                             "vsync = yes\n"
                             "; keys below\n"
                             "[keys]\n"
                             "sword = K\n";
    GameProcess game(QUILLMERE_SOURCE_DIR);
    game.settings(mine).wait(3.0);
    // Title: Start, Options, Difficulty, Exit. The difficulty goes from normal to hard.
    press(game, {"Down", "Down", "Return", "Up", "Return"}).wait(1.0);
    // Options: music down two steps, then dash (the tenth row) set by pressing Q.
    press(game,
          {"Left", "Left", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return", "q"});
    const GameProcess::Result result = game.run();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(result.aliveAtEscape);
    EXPECT_EQ(result.settingsFile, "# my own notes, keep them\n"
                                   "[audio]\n"
                                   "music_volume = 90   # loud\n"
                                   "[display]\n"
                                   "mode = windowed\n"
                                   "vsync = yes\n"
                                   "; keys below\n"
                                   "[keys]\n"
                                   "sword = K\n"
                                   "dash = Q\n"
                                   "\n"
                                   "[game]\n"
                                   "difficulty = hard\n")
        << result.err;
}
