// The real game with the settings file: written once on the first start, read as it is after.
#include "support/GameProcess.hpp"

#include "app/SettingsFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::size_t settingsLines(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("Settings file "); at != std::string::npos;
         at = text.find("Settings file ", at + 1))
        ++count;
    return count;
}

} // namespace

TEST(SettingsExecutable, FirstStartWritesTheDefaultsAndLaterStartsOnlyReadThePlayersFile)
{
    const GameProcess::Result first = GameProcess(QUILLMERE_SOURCE_DIR).run();
    EXPECT_EQ(first.exitStatus, 0);
    EXPECT_EQ(first.settingsFile, SettingsFile::defaultText());
    EXPECT_EQ(settingsLines(first.err), 1u) << first.err;
    EXPECT_NE(first.err.find("created with the defaults"), std::string::npos) << first.err;

    // The player's own file, with one line the game cannot use, comes out of a run untouched.
    const std::string mine = "[audio]\nmusic_volume = 0\n[display]\nvsync = off\n[keys]\nsword = K\ndash = Alt\n";
    const GameProcess::Result later = GameProcess(QUILLMERE_SOURCE_DIR).settings(mine).run();
    EXPECT_EQ(later.exitStatus, 0);
    EXPECT_TRUE(later.aliveAtEscape);
    EXPECT_EQ(later.settingsFile, mine);
    EXPECT_EQ(settingsLines(later.err), 1u) << later.err;
    EXPECT_NE(later.err.find("line 7 \"dash = Alt\""), std::string::npos) << later.err;
}
