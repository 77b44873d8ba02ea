/*
 * Tests the search for the folder that holds the game's Assets and the way asset names open under
 * that folder. The fixture builds fresh scratch folders, one per place the search may look, and
 * each case gives Assets to some of them; the search must answer the first in its order of
 * preference, or a one-line error when a named choice has no data or nothing is found. Further
 * tests cover the places listed in that error, relative names, a file named Assets, backslash
 * asset names and the running program's own folder.
 */
#include "app/DataSearch.hpp"
#include "core/DataPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Six folders, each a possible home of the data; a case says which of them hold "Assets".
class DataPathsTest : public ::testing::Test {
protected:
    // Removing first clears what an interrupted run with the same process id left; the table test
    // calls SetUp again for each row, so this also wipes the Assets of the row before.
    void SetUp() override
    {
        // CTest runs the tests of this file side by side, each in a process of its own.
        scratch = fs::temp_directory_path() / ("quillmere_data_paths_" + std::to_string(getpid()));
        fs::remove_all(scratch);
        for (const char* name : {"option", "environment", "program", "moved", "installed", "working", "empty"})
            fs::create_directories(scratch / name);
    }
    void TearDown() override
    {
        fs::remove_all(scratch);
        // setRoot is called statically, so the root outlives a test; emptying it keeps later tests
        // from opening assets under the removed scratch folder.
        DataPaths::setRoot({});
    }

    // A folder counts as data only once it holds an Assets folder, and every candidate starts
    // without one.
    void give(const char* name) { fs::create_directories(scratch / name / "Assets"); }

    // The two named choices stay unset unless asked for, as when neither --data nor the
    // environment variable is given; the first installed folder is spelled with "..", which is why
    // the table compares the found folder with a normalised path.
    DataSearch::Search search(bool option, bool environment) const
    {
        DataSearch::Search s;
        if (option)
            s.dataOption = (scratch / "option").string();
        if (environment)
            s.environment = (scratch / "environment").string();
        s.programFolder = scratch / "program";
        s.installedFolders = {scratch / "program" / ".." / "moved", scratch / "installed"};
        s.workingFolder = scratch / "working";
        return s;
    }

    fs::path scratch;
};

struct Case {
    const char* name;
    std::vector<const char*> holders; // folders that hold Assets
    bool option;                      // --data names "option"
    bool environment;                 // QUILLMERE_DATA names "environment"
    const char* expected;             // the folder found, or "" for an error
    const char* errorPiece;
};

// Each row removes the winner of the row before, so the rows step down the order --data, the
// environment variable, the program's folder, beside it, where it was installed, the working
// folder; a named choice without Assets is an error even when later places hold data.
const Case cases[] = {
    {"everything: --data wins",
     {"option", "environment", "program", "moved", "installed", "working"},
     true,
     true,
     "option",
     ""},
    {"the environment comes next", {"environment", "program", "installed", "working"}, false, true, "environment", ""},
    {"then the program's own folder (a build tree)",
     {"program", "moved", "installed", "working"},
     false,
     false,
     "program",
     ""},
    {"then the data beside the program (an installed tree)",
     {"moved", "installed", "working"},
     false,
     false,
     "moved",
     ""},
    {"then where it was installed", {"installed", "working"}, false, false, "installed", ""},
    {"the working folder last, as the game always did", {"working"}, false, false, "working", ""},
    {"--data without Assets is refused", {"environment", "program", "working"}, true, true, "", "--data names"},
    {"QUILLMERE_DATA without Assets is refused", {"program", "working"}, false, true, "", "QUILLMERE_DATA names"},
    {"nothing anywhere", {}, false, false, "", "no game data found"},
};

TEST_F(DataPathsTest, LooksInOrderAndNamesWhatWentWrong)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is rerun by hand so each row starts from empty folders; TearDown runs once, after
        // the last row.
        SetUp();
        for (const char* holder : c.holders)
            give(holder);
        const DataSearch::Found found = DataSearch::find(search(c.option, c.environment));
        // An empty expected name marks an error row.
        if (*c.expected) {
            ASSERT_TRUE(found.ok()) << found.error;
            EXPECT_EQ(found.folder, (scratch / c.expected).lexically_normal());
        } else {
            EXPECT_FALSE(found.ok());
            EXPECT_TRUE(found.folder.empty());
            EXPECT_NE(found.error.find(c.errorPiece), std::string::npos) << found.error;
            EXPECT_EQ(found.error.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST_F(DataPathsTest, TheErrorListsEveryFolderLookedIn)
{
    // With no folder given Assets the search fails, and its message must name each place it tried
    // on its own and mention --data.
    const DataSearch::Found found = DataSearch::find(search(false, false));
    for (const char* name : {"program", "moved", "installed", "working"})
        EXPECT_NE(found.error.find((scratch / name).string()), std::string::npos) << name << ": " << found.error;
    EXPECT_NE(found.error.find("--data"), std::string::npos);
}

TEST_F(DataPathsTest, RelativeNamesAreTakenFromTheWorkingFolder)
{
    give("option");
    DataSearch::Search s = search(false, false);
    // The relative name is taken from the working folder, scratch/working, so it lands on
    // scratch/option, and the answer is made absolute.
    s.dataOption = "../option";
    const DataSearch::Found found = DataSearch::find(s);
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.folder, scratch / "option");
    EXPECT_TRUE(found.folder.is_absolute());
}

TEST_F(DataPathsTest, AFileNamedAssetsIsNoDataFolder)
{
    // An Assets that is a plain file does not count, and an empty path holds no data either.
    std::ofstream(scratch / "working" / "Assets") << "not a folder";
    EXPECT_FALSE(DataSearch::holdsData(scratch / "working"));
    EXPECT_FALSE(DataSearch::holdsData(""));
}

// The asset names of the game keep their backslashes; they open under the data folder.
TEST_F(DataPathsTest, AssetNamesOpenUnderTheRoot)
{
    struct Name {
        const char* root;
        const char* asset;
        const char* expected;
    };
    // Backslashes become slashes, an empty root leaves the name relative, and an asset name that
    // is already absolute ignores the root.
    const Name names[] = {
        {"", "Assets\\Textures\\start.png", "Assets/Textures/start.png"},
        {"/usr/share/games/quillmere", "Assets\\Textures\\start.png",
         "/usr/share/games/quillmere/Assets/Textures/start.png"},
        {"/data", "Assets/Music/a.mp3", "/data/Assets/Music/a.mp3"},
        {"/data", "/elsewhere/level/hero.png", "/elsewhere/level/hero.png"},
    };
    for (const Name& n : names) {
        DataPaths::setRoot(n.root);
        EXPECT_EQ(DataPaths::locate(n.asset), n.expected) << n.root << " + " << n.asset;
    }
}

TEST_F(DataPathsTest, TheRunningProgramKnowsItsFolder)
{
    // Asked of the running test program, not of the fixture's scratch folders.
    const fs::path folder = DataSearch::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
