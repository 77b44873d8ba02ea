#pragma once

#include "characters/GameSettings.hpp"

#include <string>

// What one run of a level came to, as the end screens and the run's report show it: its time,
// the skeletons killed, the damage taken and dealt and the blows dodged. The level owns the
// stats of its run; the blows reach them through the level's scope while it updates.
struct RunStats {
    std::string map;
    Difficulty difficulty = Difficulty::Normal;
    double seconds = 0.0;
    int skeletonsKilled = 0;
    int damageTaken = 0;
    int damageDealt = 0;
    int blowsDodged = 0;
    // In a campaign: the level's title, and the deaths and retries the level has cost so far.
    std::string level;
    int deaths = 0;
    int retries = 0;
    // Whether the run began beside a lantern lit before a death, not at the level's start.
    bool fromLantern = false;
    bool won = false;
    // The blows that took the player's health, and the shortest warning any of them gave
    // (negative: one came unannounced); the fight is fair only when every harm was announced.
    int blowsTaken = 0;
    float shortestWarningSeconds = 0.f;

    // Makes `stats` the ones blows count into while it lives (the level, during its update).
    class Scope {
    public:
        explicit Scope(RunStats& stats);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RunStats* previous;
    };
    // The stats blows count into now; none outside a level's update.
    static RunStats* active();

    // The run that ended last, as the level left it for the end screens.
    static RunStats& lastRun();
};
