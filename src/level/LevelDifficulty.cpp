#include "level/LevelDifficulty.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Tuned with the human-limited scripted player (tests/game/HumanPlayerTest.cpp): Easy is won
// every time, Normal most times, Hard seldom.
// Every warning lasts longer on Easy and shorter on Hard, never under a quarter second; an archer
// draws its bow the longer the easier.
constexpr LevelDifficulty easy{0.7f, 0.6f, 0.6f, 0.8f, 0.45f, 1.5f};
constexpr LevelDifficulty normal{1.f, 1.f, 0.45f, 1.f, 0.35f, 1.f};
constexpr LevelDifficulty hard{1.3f, 1.5f, 0.3f, 1.2f, 0.25f, 0.7f};

int scaled(int value, float factor)
{
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(value) * factor)));
}

} // namespace

LevelDifficulty LevelDifficulty::of(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy:
        return easy;
    case Difficulty::Hard:
        return hard;
    case Difficulty::Normal:
        break;
    }
    return normal;
}

int LevelDifficulty::scaleBossHealth(int health) const { return scaled(health, bossHealth); }
