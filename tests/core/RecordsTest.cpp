#include "core/Records.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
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
    EXPECT_EQ(Records::location("relative", "/home/ann"), "/home/ann/.local/share/quillmere/records");
    EXPECT_EQ(Records::location(nullptr, nullptr), "");
}

TEST_F(RecordsFolder, BestTimesRoundTripPerMapAndDifficulty)
{
    std::ostringstream console;
    Records records = Records::load(file, console);
    EXPECT_FALSE(records.best("game.tmj", "normal"));
    EXPECT_TRUE(records.offer("game.tmj", "normal", 95.5));
    EXPECT_FALSE(records.offer("game.tmj", "normal", 95.5));
    EXPECT_FALSE(records.offer("game.tmj", "normal", 120.0));
    EXPECT_TRUE(records.offer("game.tmj", "normal", 80.25));
    EXPECT_TRUE(records.offer("game.tmj", "hard", 130.0));
    EXPECT_TRUE(records.offer("/maps/my room.tmj", "normal", 12.0));
    ASSERT_TRUE(records.save(file, console));
    EXPECT_EQ(console.str(), "");
    // Written whole, nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

    const Records again = Records::load(file, console);
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(again.best("game.tmj", "normal"), 80.25);
    EXPECT_EQ(again.best("game.tmj", "hard"), 130.0);
    EXPECT_EQ(again.best("/maps/my room.tmj", "normal"), 12.0);
    EXPECT_FALSE(again.best("game.tmj", "easy"));
}

TEST_F(RecordsFolder, ADamagedFileIsToldInOneLineAndStartsAfresh)
{
    const char* damaged[] = {"80\tnormal\n", "abc\tnormal\tgame.tmj\n", "-3\tnormal\tgame.tmj\n",
                             "nan\thard\tgame.tmj\n", "\x01\x02\x03garbage"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "12\teasy\tgame.tmj\n" << text;
        std::ostringstream console;
        Records records = Records::load(file, console);
        const std::string told = console.str();
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(console.str().find("damaged"), std::string::npos) << console.str();
        EXPECT_FALSE(records.best("game.tmj", "easy"));
        // The next best time replaces the damaged file.
        EXPECT_TRUE(records.offer("game.tmj", "easy", 50.0));
        ASSERT_TRUE(records.save(file, console));
        EXPECT_EQ(Records::load(file, console).best("game.tmj", "easy"), 50.0);
        EXPECT_EQ(readFile(file).find("garbage"), std::string::npos);
    }
}
