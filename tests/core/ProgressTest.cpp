/*
 * Tests the record of won levels: where it is stored, how it is written and read back, how a
 * damaged or foreign file is handled, and how it is trimmed to the levels a campaign still has.
 * The fixture makes a temporary data folder and the progress file's parent, so load and markWon
 * work on a real path. Console output goes to a string stream, and the tests check that it stays
 * empty when nothing is wrong.
 */
#include "core/Progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgressFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillmere_progress_XXXXXX";
        folder = mkdtemp(pattern);
        // With an absolute first argument the file goes under that folder, so the home given here
        // is not used.
        file = Progress::location(folder.c_str(), "/home/nobody");
        std::filesystem::create_directories(file.parent_path());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::filesystem::path file;
};

} // namespace

TEST(Progress, LocationFollowsXdgDataHomeThenHome)
{
    EXPECT_EQ(Progress::location("/data", "/home/a"), std::filesystem::path("/data/quillmere/progress"));
    // A relative first argument is ignored, and the home's .local/share is used instead.
    EXPECT_EQ(Progress::location("relative", "/home/a"),
              std::filesystem::path("/home/a/.local/share/quillmere/progress"));
    // With neither given, the location is an empty path.
    EXPECT_EQ(Progress::location(nullptr, nullptr), std::filesystem::path());
}

TEST_F(ProgressFolder, ALevelWonIsKeptThroughANewFileAndReadBack)
{
    std::ostringstream console;
    Progress progress = Progress::load(file, console);
    EXPECT_TRUE(progress.wonLevels().empty());
    // markWon writes the file itself, as the readFile check below shows, so no separate save is
    // needed.
    EXPECT_TRUE(progress.markWon("crypt.tmj", console).ok);
    EXPECT_TRUE(progress.markWon("halls.tmj", console).ok);
    // The file holds the header line, then one tab-separated "won" line for each level.
    EXPECT_EQ(readFile(file), std::string(Progress::header) + "\nwon\tcrypt.tmj\nwon\thalls.tmj\n");
    const Progress again = Progress::load(file, console);
    EXPECT_TRUE(again.won("crypt.tmj"));
    EXPECT_TRUE(again.won("halls.tmj"));
    EXPECT_FALSE(again.won("game.tmj"));
    EXPECT_EQ(console.str(), "");
}

TEST_F(ProgressFolder, ADamagedOrForeignFileIsOneLineAndAFreshStartAndIsSetAside)
{
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"foreign", "seconds\tnormal\tgame.tmj\n", "it is not a progress file of this game"},
        {"a damaged line", std::string(Progress::header) + "\nwon\tcrypt.tmj\nw0n halls.tmj\n", "line 3 is damaged"},
        {"empty", "", "it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::trunc) << c.text;
        // The set-aside copy from the previous case is removed, so each case shows its own copy.
        std::filesystem::remove(file.string() + ".damaged");
        std::ostringstream console;
        Progress progress = Progress::load(file, console);
        EXPECT_TRUE(progress.wonLevels().empty());
        const std::string said = console.str();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Each bad file costs exactly one console line, whatever its problem.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // The first write after a bad load leaves the old text in .damaged and then writes fresh
        // progress.
        EXPECT_TRUE(progress.markWon("crypt.tmj", console).ok);
        EXPECT_EQ(readFile(file.string() + ".damaged"), c.text) << "the old file is kept aside as it was";
        EXPECT_TRUE(Progress::load(file, console).won("crypt.tmj"));
    }
}

TEST_F(ProgressFolder, AFileFromAnOlderCampaignKeepsWhatStillMatches)
{
    std::ofstream(file) << Progress::header << "\nwon\tcrypt.tmj\nwon\tremoved.tmj\nwon\thalls.tmj\n";
    std::ostringstream console;
    Progress progress = Progress::load(file, console);
    // Won levels missing from the list are dropped, and listed levels that were never won are not
    // added.
    progress.keepOnly({"crypt.tmj", "halls.tmj", "added.tmj", "game.tmj"});
    EXPECT_EQ(progress.wonLevels(), (std::set<std::string>{"crypt.tmj", "halls.tmj"}));
    EXPECT_EQ(console.str(), "");
}
