/*
 * Runs the built game and the map checker as separate processes. First they run on a temporary
 * data folder whose campaign file is edited to hold three faults, and both must exit with status 1
 * and report the same three level lines. Then they run on the shipped data: the checker must pass
 * every map, and the game must refuse a level number outside the campaign. dataWithCampaign builds
 * the folder by symlinking every shipped asset except campaign.json, which it writes edited.
 * linesWith picks out the lines of a process's output that contain a given text.
 */
#include "support/GameProcess.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

// The real game and its checker on the shipped data, and on copies of it whose campaign is broken:
// the game refuses a broken campaign before a window opens, one line per fault, and the checker
// says the same.
namespace {

// QUILLMERE_SOURCE_DIR is defined by the build; the shipped assets are read from its Assets
// folder.
const fs::path sourceAssets = fs::path(QUILLMERE_SOURCE_DIR) / "Assets";

// A data folder of links to the shipped files, with the campaign file as `edit` leaves it.
fs::path dataWithCampaign(const std::string& name, const std::function<void(json&)>& edit)
{
    const fs::path root = fs::temp_directory_path() / ("quillmere_campaign_" + name);
    // A folder left under the same name is removed first, so create_symlink does not fail on links
    // that already exist.
    fs::remove_all(root);
    fs::create_directories(root / "Assets");
    // Links rather than copies, so the game reads the shipped files unchanged; only campaign.json
    // is written anew.
    for (const auto& entry : fs::directory_iterator(sourceAssets))
        if (entry.path().filename() != "campaign.json")
            fs::create_symlink(entry.path(), root / "Assets" / entry.path().filename());
    std::ifstream in(sourceAssets / "campaign.json");
    json campaign = json::parse(in);
    edit(campaign);
    // The temporary ofstream is flushed and closed at the end of this statement, before the
    // folder's path is returned.
    std::ofstream(root / "Assets" / "campaign.json") << campaign.dump(2);
    return root;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // find returns npos when no newline follows, and min clamps it to the text's size, so a
        // last line without a newline is still taken; start = end + 1 then ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST(CampaignExecutable, ABrokenCampaignIsRefusedOneLinePerFaultAndTheCheckerSaysTheSame)
{
    // Indices 1, 2 and 3 are levels 2, 3 and 4 in the messages: a missing map, an unknown rule,
    // and a rule the hall's map cannot satisfy.
    const fs::path data = dataWithCampaign("broken", [](json& campaign) {
        campaign["levels"][1]["map"] = "gone.tmj";
        campaign["levels"][2]["rule"] = "HoldOut";
        campaign["levels"][3]["rule"] = "ExitReached";
    });
    const std::string file = (data / "Assets" / "campaign.json").string();
    const GameProcess::Result game =
        GameProcess(data.string()).arguments({"--data", data.string(), "--windowed"}).runAlone(60);
    EXPECT_EQ(game.exitStatus, 1);
    // Only lines naming the file and a level are counted; any other output on stderr is ignored.
    const std::vector<std::string> said = linesWith(game.err, file + ": level ");
    ASSERT_EQ(said.size(), 3u) << game.err;
    EXPECT_EQ(
        said[0].rfind("quillmere: " + file + ": level 2 (\"The Narrow Ways\"): its map gone.tmj cannot be read", 0), 0u)
        << said[0];
    EXPECT_EQ(said[1],
              "quillmere: " + file + ": level 3 (\"The Ring of Graves\"): \"HoldOut\" is no rule the game knows");
    // The hall names no rule of its own, so the campaign's holds, and the hall has no exit.
    EXPECT_EQ(said[2], "quillmere: " + file +
                           ": level 4 (\"Lady Quillmere's Hall\") is won by \"ExitReached\" but its map has no exit");

    const GameProcess::Result checker =
        GameProcess(data.string()).program(QUILLMERE_MAPCHECK_EXE).arguments({"--data", data.string()}).runAlone(60);
    EXPECT_EQ(checker.exitStatus, 1);
    // The checker writes to stdout without the quillmere: prefix, which is added back to compare
    // the lines one by one.
    const std::vector<std::string> checked = linesWith(checker.out, file + ": level ");
    ASSERT_EQ(checked.size(), 3u) << checker.out;
    for (std::size_t i = 0; i < checked.size(); ++i)
        EXPECT_EQ("quillmere: " + checked[i], said[i]);
    // remove_all deletes the links themselves, not the shipped files they point to.
    fs::remove_all(data);
}

TEST(CampaignExecutable, TheShippedCampaignChecksCleanAndALevelOutsideItIsRefused)
{
    const GameProcess::Result checker =
        GameProcess(QUILLMERE_SOURCE_DIR).program(QUILLMERE_MAPCHECK_EXE).arguments({}).runAlone(60);
    EXPECT_EQ(checker.exitStatus, 0) << checker.out;
    // Each shipped map and the campaign file must be reported clean exactly once.
    for (const char* map : {"crypt_door.tmj", "narrow_ways.tmj", "ring_of_graves.tmj", "game.tmj", "campaign.json"})
        EXPECT_EQ(linesWith(checker.out, std::string(map) + ": no problems found").size(), 1u) << map;

    // Level 9 lies outside the campaign's four levels, so the game exits with status 1 and names
    // the allowed range.
    const GameProcess::Result game = GameProcess(QUILLMERE_SOURCE_DIR).arguments({"--level", "9"}).runAlone(60);
    EXPECT_EQ(game.exitStatus, 1);
    EXPECT_NE(game.err.find("the campaign has no level 9 (1 to 4, or a level's map)"), std::string::npos) << game.err;
}

} // namespace
