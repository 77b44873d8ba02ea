#pragma once

#include "characters/GameSettings.hpp"

class World;

// What a difficulty changes in a level: the boss's health and the damage the player takes from
// every blow (the skeletons' strikes and the boss's melee blow; the player's StatsCP scales each
// blow it takes by damageTaken), how long every warning shows before its harm lands, the pace of
// the boss's blow, and how long an archer draws its bow before the arrow leaves (the rules of the
// shot stay the same). Normal takes blows as the map tunes them.
struct LevelDifficulty {
    float bossHealth = 1.f;
    float damageTaken = 1.f;
    // How long a skeleton's raised weapon shows before its blow lands.
    float windUpSeconds = 0.45f;
    // How fast the boss's blow plays against the map's pace: her warning lasts the longer the lower.
    float bossBlowPace = 1.f;
    // No harm lands on the player with a shorter warning than this (never under a quarter second).
    float shortestWarningSeconds = 0.35f;
    float archerDraw = 1.f;

    static LevelDifficulty of(Difficulty difficulty);
    // Changes a level in play from one difficulty to another, as if it had been built at the
    // new one: the player's damage taken, the warnings of the skeletons up and to come, the
    // archers' draw, the boss's pace and her health (her share of it, and so her phase, kept).
    static void change(World& world, Difficulty from, Difficulty to);
    // The boss's health scaled and rounded to whole points, never below one.
    int scaleBossHealth(int health) const;
};
