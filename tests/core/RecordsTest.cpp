/*
 * Tests the best-time store kept per map and difficulty: its location, the round trip through save
 * and load, tolerance of damaged lines, refusal of files that are not plain records, write
 * failures, merging with what another run saved, and writing through a link. Records::load reads
 * the file and reports problems to the given stream. offer updates the held times and save writes
 * them, while keep offers a time and writes it in one call. The fixture makes a temporary data
 * folder but not the records folder, so several tests create or remove that parent.
 */
#include "core/Records.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillmere_records_XXXXXX";
        folder = mkdtemp(pattern);
        // The records folder is not created here; the first save or keep in each test creates it.
        file = Records::location(folder.c_str(), "/home/nobody");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::filesystem::path file;
};

} // namespace

TEST(Records, LocationFollowsXdgDataHomeThenHome)
{
    EXPECT_EQ(Records::location("/data", "/home/ann"), "/data/quillmere/records");
    EXPECT_EQ(Records::location(nullptr, "/home/ann"), "/home/ann/.local/share/quillmere/records");
    // A relative data home is ignored, just like an unset one.
    EXPECT_EQ(Records::location("relative", "/home/ann"), "/home/ann/.local/share/quillmere/records");
    EXPECT_EQ(Records::location(nullptr, nullptr), "");
}

TEST_F(RecordsFolder, BestTimesRoundTripPerMapAndDifficulty)
{
    std::ostringstream console;
    Records records = Records::load(file, console);
    EXPECT_FALSE(records.best("game.tmj", "normal"));
    // offer returns true for a first time or a strictly lower one: an equal 95.5 and a slower 120
    // are refused, while a faster 80.25 is taken.
    EXPECT_TRUE(records.offer("game.tmj", "normal", 95.5));
    EXPECT_FALSE(records.offer("game.tmj", "normal", 95.5));
    EXPECT_FALSE(records.offer("game.tmj", "normal", 120.0));
    EXPECT_TRUE(records.offer("game.tmj", "normal", 80.25));
    EXPECT_TRUE(records.offer("game.tmj", "hard", 130.0));
    // Map names with slashes and spaces still work as keys after the round trip.
    EXPECT_TRUE(records.offer("/maps/my room.tmj", "normal", 12.0));
    ASSERT_TRUE(records.save(console).ok);
    EXPECT_EQ(console.str(), "");
    // Written whole, nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

    const Records again = Records::load(file, console);
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(again.best("game.tmj", "normal"), 80.25);
    EXPECT_EQ(again.best("game.tmj", "hard"), 130.0);
    EXPECT_EQ(again.best("/maps/my room.tmj", "normal"), 12.0);
    // A difficulty that was never offered reads as no value, not as zero.
    EXPECT_FALSE(again.best("game.tmj", "easy"));
}

// A bad line costs only itself: every good line stays, and the file as it was is set aside
// before the first save replaces it.
TEST_F(RecordsFolder, DamagedLinesAreSkippedToldAndTheFileSetAsideOnce)
{
    const char* damaged[] = {"80\tnormal\n", "abc\tnormal\tgame.tmj\n", "-3\tnormal\tgame.tmj\n",
                             "nan\thard\tgame.tmj\n", "\x01\x02\x1b[2Jgarbage\n"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // The parent is rebuilt for each case, so the .damaged copy from the last case is gone.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        const std::string original = std::string("12\teasy\tgame.tmj\n") + text + "20\thard\tother.tmj\n";
        std::ofstream(file) << original;
        std::ostringstream console;
        Records records = Records::load(file, console);
        const std::string told = console.str();
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find("damaged line(s) skipped (the first is line 2"), std::string::npos) << told;
        // The escape byte in the skipped line must not reach the console.
        EXPECT_EQ(told.find('\x1b'), std::string::npos) << told;
        EXPECT_EQ(records.best("game.tmj", "easy"), 12.0);
        EXPECT_EQ(records.best("other.tmj", "hard"), 20.0);

        EXPECT_TRUE(records.offer("game.tmj", "easy", 10.0));
        ASSERT_TRUE(records.save(console).ok) << console.str();
        // The first save after a damaged load keeps the file as it was under .damaged.
        EXPECT_EQ(readFile(file.string() + ".damaged"), original);
        const Records again = Records::load(file, console);
        EXPECT_EQ(again.best("game.tmj", "easy"), 10.0);
        EXPECT_EQ(again.best("other.tmj", "hard"), 20.0);
        // Set aside once: the clean file saved again leaves the copy alone.
        EXPECT_TRUE(records.offer("game.tmj", "easy", 9.0));
        ASSERT_TRUE(records.save(console).ok);
        EXPECT_EQ(readFile(file.string() + ".damaged"), original);
        // A second save makes no numbered copy, so the original is set aside only once.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged.2"));
    }
}

// Files that are not records: none may hang the game, fill its memory or be written over.
TEST_F(RecordsFolder, AFileThatCannotBeReadIsLeftAsItIsAndTheTimeIsNotKept)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* problem;
    };
    const Case cases[] = {
        {"a FIFO nobody writes to", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a file past the cap",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "1\tnormal\tgame.tmj\n";
             // resize_file puts the file one byte past largestFileBytes without writing that much
             // data.
             std::filesystem::resize_file(p, Records::largestFileBytes + 1);
         },
         "larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        c.prepare(file);
        // symlink_status looks at what stands at the path itself, so the check after keep shows
        // the link, FIFO or file was not replaced.
        const auto before = std::filesystem::symlink_status(file).type();
        std::ostringstream console;
        Records records = Records::load(file, console);
        EXPECT_NE(console.str().find(c.problem), std::string::npos) << console.str();
        EXPECT_NE(records.unreadable().find(c.problem), std::string::npos);
        // keep on an unreadable file does not write, and it returns the same reason in problem.
        const Records::Kept kept = records.keep("game.tmj", "normal", 50.0, console);
        EXPECT_FALSE(kept.newBest);
        EXPECT_NE(kept.problem.find(c.problem), std::string::npos) << kept.problem;
        EXPECT_FALSE(records.best("game.tmj", "normal"));
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
    }
}

TEST_F(RecordsFolder, ATimeTheFolderCannotTakeIsNotHeldAsTheBest)
{
    // A file where the folder should be: no one, root included, can write the records there.
    const std::filesystem::path blocked = folder / "blocked";
    // A regular file named blocked means blocked/records cannot be created, whatever the user's
    // rights.
    std::ofstream(blocked) << "in the way\n";
    std::ostringstream console;
    Records nowhere = Records::load(blocked / "records", console);
    const Records::Kept refused = nowhere.keep("game.tmj", "normal", 80.0, console);
    EXPECT_FALSE(refused.newBest);
    EXPECT_NE(refused.problem, "");
    EXPECT_FALSE(nowhere.best("game.tmj", "normal"));
    EXPECT_NE(console.str().find("the best time is not kept"), std::string::npos) << console.str();

    // root ignores folder permissions, so the read-only case below could not fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions mean nothing to root";
    Records records = Records::load(file, console);
    ASSERT_TRUE(records.keep("game.tmj", "normal", 90.0, console).newBest);
    // Owner read and execute but no write, so replacing the file in this folder fails.
    std::filesystem::permissions(file.parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Records::Kept kept = records.keep("game.tmj", "normal", 80.0, console);
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(kept.newBest);
    // before carries the best time held before the refused one, 90.
    EXPECT_EQ(kept.before, 90.0);
    EXPECT_EQ(kept.problem, "Permission denied");
    // A time that could not be written is not held in memory either, so memory and file still
    // agree.
    EXPECT_EQ(records.best("game.tmj", "normal"), 90.0);
    EXPECT_EQ(Records::load(file, console).best("game.tmj", "normal"), 90.0);
}

// Two games, or a player's edit, between the start and the win: what the file holds then is kept.
TEST_F(RecordsFolder, WhatAnotherRunWroteMeanwhileIsMergedNotLost)
{
    std::ostringstream console;
    Records first = Records::load(file, console);
    // Both runs load the same missing file before either of them writes.
    Records second = Records::load(file, console);
    ASSERT_TRUE(first.keep("a.tmj", "normal", 30.0, console).newBest);
    // The second keep does not wipe the first run's a.tmj time; the reload below finds both.
    ASSERT_TRUE(second.keep("b.tmj", "normal", 40.0, console).newBest);
    const Records both = Records::load(file, console);
    EXPECT_EQ(both.best("a.tmj", "normal"), 30.0);
    EXPECT_EQ(both.best("b.tmj", "normal"), 40.0);
    EXPECT_EQ(console.str(), "");
}

TEST_F(RecordsFolder, ALinkedFileIsWrittenThroughItsLink)
{
    const std::filesystem::path real = folder / "synced" / "records";
    std::filesystem::create_directories(real.parent_path());
    std::ofstream(real) << "60\tnormal\tgame.tmj\n";
    std::filesystem::create_directories(file.parent_path());
    // The records path becomes a link to a file in another folder.
    std::filesystem::create_symlink(real, file);
    std::ostringstream console;
    Records records = Records::load(file, console);
    ASSERT_TRUE(records.keep("game.tmj", "normal", 50.0, console).newBest);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // Loading the real file finds the new best, so the write went to the link's target.
    EXPECT_EQ(Records::load(real, console).best("game.tmj", "normal"), 50.0);
}
