/*
 * Checks campaign files through `campaignProblems`, and level lookup through `Campaign::find`. A
 * campaign file is JSON listing levels, each with a map, a title, a winning rule and optional
 * music. `check` writes text to a scratch file among the fixtures, reads it with `Campaign::read`,
 * collects the problems and deletes the file. `campaignOf` and `level` build that JSON text. The
 * tests cover the shipped campaign with every map it names, one expected line per fault, and
 * finding a level by its number or its map.
 */
#include "map/Campaign.hpp"
#include "map/MapChecker.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A campaign is checked with its maps: each fault is one line naming the level. The fixtures'
// boss_arena.tmj has a boss, enemy_chase.tmj a spawner and no boss, exit_room.tmj an exit.
namespace {

const fs::path fixtures = QUILLMERE_FIXTURE_DIR;
const fs::path source = QUILLMERE_SOURCE_DIR;

// The scratch file sits in the fixture folder, so map names such as boss_arena.tmj resolve beside
// it. The shipped test likewise resolves maps beside the campaign file.
std::vector<std::string> check(const std::string& text)
{
    const fs::path file = fixtures / "campaign_under_test.json";
    std::ofstream(file) << text;
    const std::vector<std::string> problems = campaignProblems(Campaign::read(file), file, source);
    fs::remove(file);
    return problems;
}

std::string campaignOf(const std::string& levels) { return "{\"levels\": [" + levels + "]}"; }

// Values are pasted in without escaping, so they must contain no quotes. The music key appears
// only when it is non-empty. For example, level("a.tmj", "R") gives {"map": "a.tmj", "title": "A
// Level", "rule": "R"}.
std::string level(const std::string& map, const std::string& rule, const std::string& title = "A Level",
                  const std::string& music = "")
{
    return "{\"map\": \"" + map + "\", \"title\": \"" + title + "\", \"rule\": \"" + rule + "\"" +
           (music.empty() ? "" : ", \"music\": \"" + music + "\"") + "}";
}

TEST(Campaign, TheShippedCampaignAndEveryMapItNamesHaveNoProblems)
{
    // The campaign must have no problems, end with game.tmj, and every map it names must parse and
    // pass the map checker with no lines.
    const fs::path file = source / "Assets" / Campaign::fileName;
    const Campaign campaign = Campaign::read(file);
    ASSERT_TRUE(campaign.ok()) << campaign.error;
    EXPECT_GE(campaign.levels.size(), 4u);
    EXPECT_EQ(campaignProblems(campaign, file, source), std::vector<std::string>{});
    EXPECT_EQ(campaign.levels.back().map, "game.tmj") << "the boss's hall comes last";
    for (const CampaignLevel& each : campaign.levels) {
        const tiled::TiledMap map = tiled::parseMapFile(file.parent_path() / each.map);
        ASSERT_EQ(map.status, tiled::ParseStatus::OK) << each.map << ": " << map.error;
        EXPECT_EQ(MapChecker(map, file.parent_path() / each.map, source).run(), std::vector<std::string>{}) << each.map;
    }
}

TEST(Campaign, EachFaultIsOneLineNamingTheLevel)
{
    struct Case {
        const char* fault;
        std::string text;
        std::vector<std::string> lines;
    };
    // Each case lists the lines expected, in order. The case for the map's own rule expects no
    // line even though the campaign gives enemies_defeated.tmj the rule BossDefeated.
    const Case cases[] = {
        {"clean",
         campaignOf(level("boss_arena.tmj", "BossDefeated") + "," + level("exit_room.tmj", "BossDefeated")),
         {}},
        {"not JSON", "{\"levels\": [", {"not a campaign: the file is not JSON"}},
        {"no levels", "{\"maps\": []}", {"not a campaign: no \"levels\" list"}},
        {"an empty list", campaignOf(""), {"the campaign lists no level"}},
        {"a missing map",
         campaignOf(level("nowhere.tmj", "BossDefeated")),
         {"level 1 (\"A Level\"): its map nowhere.tmj cannot be read: "}},
        {"an unknown rule",
         campaignOf(level("boss_arena.tmj", "HoldOut")),
         {"level 1 (\"A Level\"): \"HoldOut\" is no rule the game knows"}},
        {"a boss rule without a boss",
         campaignOf(level("enemy_chase.tmj", "BossDefeated", "Hall")),
         {"level 1 (\"Hall\") is won by \"BossDefeated\" but its map has no boss"}},
        {"an exit rule without an exit",
         campaignOf(level("boss_arena.tmj", "ExitReached")),
         {"level 1 (\"A Level\") is won by \"ExitReached\" but its map has no exit"}},
        {"the map's own rule wins over the campaign's",
         campaignOf(level("boss_arena.tmj", "BossDefeated") + "," + level("enemies_defeated.tmj", "BossDefeated")),
         {}},
        {"no title", campaignOf(level("boss_arena.tmj", "BossDefeated", "")), {"level 1 has no title"}},
        {"music that is not there",
         campaignOf(level("boss_arena.tmj", "BossDefeated", "A Level", "Assets/none.mp3")),
         {"level 1 (\"A Level\"): its music Assets/none.mp3 is not there"}},
        {"one map twice",
         campaignOf(level("boss_arena.tmj", "BossDefeated") + "," + level("boss_arena.tmj", "BossDefeated", "B")),
         {"level 2 (\"B\"): its map boss_arena.tmj is another level's too"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::vector<std::string> lines = check(c.text);
        // The counts must match first. On a mismatch, the first actual line is shown.
        ASSERT_EQ(lines.size(), c.lines.size()) << (lines.empty() ? "" : lines.front());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
    }
}

TEST(Campaign, ALevelIsFoundByNumberOrByItsMap)
{
    const Campaign campaign =
        Campaign::parse(campaignOf(level("crypt.tmj", "ExitReached") + "," + level("hall.tmj", "BossDefeated")));
    ASSERT_TRUE(campaign.ok());
    // `find` takes a 1-based number or a map name with or without ".tmj", and returns the 0-based
    // index. Anything unmatched returns `levels.size()`, here 2. That includes "0", "3", an
    // unknown name, an empty string and a number too long for an int.
    EXPECT_EQ(campaign.find("1"), 0u);
    EXPECT_EQ(campaign.find("2"), 1u);
    EXPECT_EQ(campaign.find("hall"), 1u);
    EXPECT_EQ(campaign.find("crypt.tmj"), 0u);
    for (const char* none : {"0", "3", "cave", "", "99999999999"})
        EXPECT_EQ(campaign.find(none), 2u) << none;
}

} // namespace
