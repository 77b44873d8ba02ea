#pragma once

#include "map/TiledMap.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The levels of the game in the order they are played, as Assets/campaign.json lists them: each
// level's map (relative to the campaign file's folder), its title, its music (a file under the
// game's data folder) and how it is won when its map names no "LevelEnd" of its own. Read and
// checked without a window, so the map checker and the game share every rule.
struct CampaignLevel {
    std::string map;
    std::string title;
    std::string music;
    std::string rule;
};

struct Campaign {
    static constexpr const char* fileName = "campaign.json";
    // The ways a level can be won, as a campaign or a map ("LevelEnd") names them.
    static constexpr const char* bossDefeated = "BossDefeated";
    static constexpr const char* enemiesDefeated = "EnemiesDefeated";
    static constexpr const char* exitReached = "ExitReached";
    static bool knownRule(const std::string& rule);

    std::vector<CampaignLevel> levels;
    // Why the file could not be read as a campaign, one line; empty when it was.
    std::string error;
    bool ok() const { return error.empty(); }

    static Campaign read(const std::filesystem::path& file);
    static Campaign parse(const std::string& text);

    // The level a name means: a number from 1 ("2"), a map's file name ("halls.tmj") or its stem
    // ("halls"); levels.size() when none.
    std::size_t find(const std::string& name) const;
};

// The rule a level is played by: its map's own "LevelEnd" when it names one, else the campaign's.
std::string ruleOf(const tiled::TiledMap& map, const CampaignLevel& level);

// What the map lacks for the rule to be met ("its map has no exit"), or "" when it has what the
// rule needs; a rule the game does not know is said so.
std::string ruleProblem(const tiled::TiledMap& map, const std::string& rule);

// What stops a campaign from being played, one line each: a file that is no campaign, a level
// without a map or a title, a map that is missing or cannot be read, a rule the game does not know,
// a level whose map cannot satisfy its rule (no exit for "ExitReached", no boss for "BossDefeated",
// no spawner for "EnemiesDefeated"), music that is not there. `dataFolder` holds the music.
std::vector<std::string> campaignProblems(const Campaign& campaign, const std::filesystem::path& campaignFile,
                                          const std::filesystem::path& dataFolder);
