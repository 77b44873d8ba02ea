#pragma once

#include "PlayerBot.hpp"
#include "characters/GameSettings.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameSession;

// The scripted players of the game tests, each played from the title menu through one level on a
// display of a given frame time. The bot decides once a tick, as the game takes input.
namespace scripted {

enum class Script {
    winner,        // fights its way to the boss, dashes over its blows and beats it
    standsStill,   // presses nothing
    walksIntoBoss, // walks straight into the boss, never swings, never dashes
    neverDashes,   // fights like the winner but never dashes
    human,         // fights like the winner with a person's limits (PlayerBot::humanLimits, from `seed`)
};

struct Play {
    explicit Play(Script who) : script(who) {}

    Script script;
    // The real time of one drawn frame.
    double displaySeconds = 1.0 / 60.0;
    // Records the run under this name (see GameSession); empty records nothing.
    std::string recordingName;
    long long tickLimit = 20 * 60 * 60;
    // The seed of the human script's errors.
    unsigned int seed = 1;
    // The difficulty the level is played at.
    Difficulty difficulty = Difficulty::Normal;
    // Called after every frame drawn while the level runs, to look at it.
    std::function<void(GameSession&)> look;
};

struct Outcome {
    std::string screen; // where the run ended
    long long ticks = 0;
    long long framesDrawn = 0;
    double simulatedSeconds = 0.0;
    std::string report; // the run's report, state hash and all
    // The player's distance to the boss in the last tick on the level.
    float lastDistanceToBoss = 0.f;
    // The boss's blows that landed while the level ran, and those that found the player inside a
    // dash or out of their ring.
    int blowsLanded = 0;
    int blowsDodged = 0;
    int bossHealth = 0;
    int health = 0;
    int maxHealth = 0;
    int kills = 0;
    int swings = 0;
    int dashes = 0;
    // The blows that took the player's health, and the shortest warning one of them gave
    // (negative: one came unannounced).
    int blowsTaken = 0;
    float shortestWarningSeconds = 0.f;
};

Outcome play(const Play& play);

// One level of the campaign as a scripted player played it.
struct LevelOutcome {
    std::string title;
    int tries = 0; // the tries started, the winning one among them
    bool cleared = false;
    double simulatedSeconds = 0.0; // every try's
    int deaths = 0;
    int damageTaken = 0; // every try's
};

struct CampaignOutcome {
    std::vector<LevelOutcome> levels;
    double simulatedSeconds = 0.0;
    bool cleared() const;
};

// The campaign of Assets/campaign.json from the title menu's Start to its last level, as a person
// plays it: a lost try is retried from its end screen (from the lantern, when one is lit) until the
// level is cleared or `triesPerLevel` tries are spent; then the player gives up on it and goes on
// to the next level, as the level select allows. `play.tickLimit` bounds each try.
CampaignOutcome playCampaign(const Play& play, int triesPerLevel);
const char* nameOf(Script script);

} // namespace scripted
