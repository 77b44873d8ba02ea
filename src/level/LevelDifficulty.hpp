#pragma once

#include "characters/GameSettings.hpp"

// What a difficulty changes in a level: the boss's health and the damage the player takes from
// every blow (the skeletons' strikes and the boss's melee blow; the player's StatsCP scales each
// blow it takes by damageTaken), and how long an archer draws its bow before the arrow leaves
// (the warning; the rules of the shot stay the same). Normal is the level as the map tunes it.
struct LevelDifficulty {
    float bossHealth = 1.f;
    float damageTaken = 1.f;
    float archerDraw = 1.f;

    static LevelDifficulty of(Difficulty difficulty);
    // The boss's health scaled and rounded to whole points, never below one.
    int scaleBossHealth(int health) const;
};
