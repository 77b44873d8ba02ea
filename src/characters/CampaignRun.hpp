#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The campaign this run plays, level after level, and where the player is in it: which level is
// on, the checkpoint lit in it, the deaths and retries it has cost, and the time of the levels
// won on the way from the first. Empty levels: no campaign (a map played alone, as --map asks).
// One for the process, in the Locator.
class CampaignRun {
public:
    struct Level {
        std::string map; // under the data's asset folder; also the name its records and progress know
        std::string title;
        std::string music; // a file under the data folder; empty: the level's usual music
        std::string rule;  // how the level is won when its map names no rule
    };

    static CampaignRun& shared();

    bool playing() const { return !levels.empty(); }
    const Level& level() const { return levels.at(current); }
    bool lastLevel() const { return current + 1 >= levels.size(); }
    // Whether the level can be chosen: the first, any won, and any after a won one.
    bool open(std::size_t index) const;
    // The first level not yet won (the last when every level is won).
    std::size_t firstNotWon() const;

    // Starts a level afresh: no checkpoint, no deaths or retries; a start at the first level
    // starts the campaign's total time too.
    void start(std::size_t index);
    // The next level after a win; the campaign's time goes on.
    void next();
    // The player chose to play the level again (from its checkpoint, if one is lit).
    void retry() { ++retries; }

    // The name the campaign's best total time is kept under in the records.
    static constexpr const char* totalRecordName = "campaign";

    std::vector<Level> levels;
    std::size_t current = 0;
    // Where a hero who dies in this level starts again; none until a checkpoint is lit.
    std::optional<sf::Vector2f> checkpoint;
    int deaths = 0;
    int retries = 0;
    // The seconds of the levels won since the campaign was started at its first level, and
    // whether this run of the campaign has come that way (only then is a total kept).
    double campaignSeconds = 0.0;
    bool fromTheStart = false;
};
