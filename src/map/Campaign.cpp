/*
 * Reads a campaign JSON file into its ordered levels and checks a campaign against its maps. read
 * guards existence, size and readability, then parse turns the text into levels, keeping only the
 * first error and leaving the list empty whenever there is one. campaignProblems opens each
 * level's map through the tiled reader, takes its rule from ruleOf, where the map's LevelEnd beats
 * the campaign's, and asks ruleProblem whether the map holds the objects that rule needs,
 * gathering one line per problem.
 */
#include "map/Campaign.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Far more than a campaign's few lines; a larger file is no campaign.
constexpr std::uintmax_t largestCampaignBytes = std::uintmax_t{1} << 20;
const char* const objectGroupProperty = "ObjectGroup";
const char* const levelEndProperty = "LevelEnd";

// Numbers from 1 for messages and quotes any title, as in: level 3 ("Halls").
std::string levelName(std::size_t index, const CampaignLevel& level)
{
    std::string name = "level " + std::to_string(index + 1);
    if (!level.title.empty())
        name += " (\"" + level.title + "\")";
    return name;
}

// Counts objects on every layer whose ObjectGroup property equals kind; layers without objects add
// nothing.
int objectsOf(const tiled::TiledMap& map, const std::string& kind)
{
    int count = 0;
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects)
            if (object.properties.getString(objectGroupProperty) == kind)
                ++count;
    return count;
}

} // namespace

// Returns at the first problem found; the caller puts the level's name before the message.
std::string ruleProblem(const tiled::TiledMap& map, const std::string& rule)
{
    if (!Campaign::knownRule(rule))
        return "\"" + rule + "\" is no rule the game knows";
    if (rule == Campaign::bossDefeated && objectsOf(map, "Boss") == 0)
        return "is won by \"" + rule + "\" but its map has no boss";
    if (rule == Campaign::exitReached && objectsOf(map, "Exit") == 0)
        return "is won by \"" + rule + "\" but its map has no exit";
    if (rule == Campaign::enemiesDefeated && objectsOf(map, "Spawner") == 0)
        return "is won by \"" + rule + "\" but its map has no spawner";
    return "";
}

namespace {

// An absent key gives an empty string and no error; a value of another type also gives empty but
// records a message, only when none is there yet, so the first problem found is the one kept.
std::string stringField(const json& level, const char* key, std::string& error, std::size_t index)
{
    const auto found = level.find(key);
    if (found == level.end())
        return "";
    if (!found->is_string()) {
        if (error.empty())
            error = "level " + std::to_string(index + 1) + ": \"" + key + "\" is not a string";
        return "";
    }
    return found->get<std::string>();
}

} // namespace

bool Campaign::knownRule(const std::string& rule)
{
    return rule == bossDefeated || rule == enemiesDefeated || rule == exitReached;
}

Campaign Campaign::read(const fs::path& file)
{
    Campaign campaign;
    std::error_code failed;
    if (!fs::is_regular_file(file, failed)) {
        campaign.error = "no campaign file";
        return campaign;
    }
    if (fs::file_size(file, failed) > largestCampaignBytes) {
        campaign.error = "the file is too large for a campaign";
        return campaign;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Reaching end of file is expected after copying the whole buffer; only another failure counts
    // as unreadable.
    if (!in && !in.eof()) {
        campaign.error = "the file cannot be read";
        return campaign;
    }
    return parse(text.str());
}

Campaign Campaign::parse(const std::string& text)
{
    Campaign campaign;
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        campaign.error = "not a campaign: the file is not JSON";
        return campaign;
    }
    const auto levels = document.is_object() ? document.find("levels") : document.end();
    if (!document.is_object() || levels == document.end() || !levels->is_array()) {
        campaign.error = "not a campaign: no \"levels\" list";
        return campaign;
    }
    if (levels->empty()) {
        campaign.error = "the campaign lists no level";
        return campaign;
    }
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& entry = (*levels)[i];
        if (!entry.is_object()) {
            campaign.error = "level " + std::to_string(i + 1) + " is not an object";
            // Only an entry that is not an object stops the loop; a field of the wrong type lets
            // it go on, but its error still empties the list below.
            break;
        }
        CampaignLevel level;
        level.map = stringField(entry, "map", campaign.error, i);
        level.title = stringField(entry, "title", campaign.error, i);
        level.music = stringField(entry, "music", campaign.error, i);
        level.rule = stringField(entry, "rule", campaign.error, i);
        // A level with no rule, or an empty one, is won by defeating the boss.
        if (level.rule.empty())
            level.rule = bossDefeated;
        campaign.levels.push_back(level);
    }
    // Any error empties the list, so a campaign that is not ok never offers some of its levels.
    if (!campaign.error.empty())
        campaign.levels.clear();
    return campaign;
}

std::size_t Campaign::find(const std::string& name) const
{
    // Up to five digits is read as a level number, which also keeps stoul far from overflow: with
    // three levels "2" gives index 1, while "0" or "4" give levels.size(). Any other name is
    // matched against each map path and its stem, the first match winning.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 6) {
        const std::size_t number = std::stoul(name);
        return number >= 1 && number <= levels.size() ? number - 1 : levels.size();
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].map == name || fs::path(levels[i].map).stem() == name)
            return i;
    return levels.size();
}

std::string ruleOf(const tiled::TiledMap& map, const CampaignLevel& level)
{
    // A LevelEnd property present on the map wins whatever its value, even over a rule the
    // campaign gave.
    return map.properties.has(levelEndProperty) ? map.properties.getString(levelEndProperty) : level.rule;
}

std::vector<std::string> campaignProblems(const Campaign& campaign, const fs::path& campaignFile,
                                          const fs::path& dataFolder)
{
    // A campaign that failed to parse yields only its parse error.
    if (!campaign.ok())
        return {campaign.error};
    std::vector<std::string> problems;
    // Map paths already seen, compared as written, to spot two levels sharing one map.
    std::set<std::string> maps;
    const fs::path folder = campaignFile.parent_path();
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        const CampaignLevel& level = campaign.levels[i];
        const std::string name = levelName(i, level);
        if (level.title.empty())
            problems.push_back(name + " has no title");
        if (!Campaign::knownRule(level.rule))
            problems.push_back(name + ": \"" + level.rule + "\" is no rule the game knows");
        if (!level.music.empty()) {
            std::error_code failed;
            if (!fs::is_regular_file(dataFolder / level.music, failed))
                problems.push_back(name + ": its music " + level.music + " is not there");
        }
        if (level.map.empty()) {
            problems.push_back(name + " names no map");
            continue;
        }
        if (!maps.insert(level.map).second)
            problems.push_back(name + ": its map " + level.map + " is another level's too");
        // Maps are found from the campaign file's folder, not from the data folder that holds the
        // music.
        const tiled::TiledMap map = tiled::parseMapFile(folder / level.map);
        if (map.status != tiled::ParseStatus::OK) {
            problems.push_back(name + ": its map " + level.map + " cannot be read: " + map.error);
            continue;
        }
        const std::string rule = ruleOf(map, level);
        // An unknown campaign rule was already reported above, so only an unknown LevelEnd that
        // differs from it adds a line; either way the object check is skipped.
        if (!Campaign::knownRule(rule)) {
            if (rule != level.rule)
                problems.push_back(name + ": its map's \"" + levelEndProperty + "\" (\"" + rule +
                                   "\") is no rule the game knows");
            continue;
        }
        const std::string missing = ruleProblem(map, rule);
        if (!missing.empty())
            problems.push_back(name + " " + missing);
    }
    return problems;
}
