/*
 * Keeps the run's settings in the Locator, compares bindings and settings field by field, and maps
 * difficulties to and from their words and around their cycle. The first call to current,
 * setKeeper or keepChanges builds the held pair, whose constructor passes the settings to
 * Settings::use.
 */
#include "characters/GameSettings.hpp"

#include "core/Locator.hpp"

#include <cctype>
#include <iterator>

namespace {

// The order nextDifficulty cycles through, which assumes the enumerators' values are 0, 1 and 2 as
// listed.
constexpr Difficulty difficulties[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};

// The run's settings, handed to the engine as its own the moment they are first asked for.
struct CurrentGameSettings {
    GameSettings settings;
    GameSettings::Keeper keeper;

    CurrentGameSettings() { Settings::use(settings); }
};

CurrentGameSettings& held() { return Locator::get<CurrentGameSettings>(); }

} // namespace

bool KeyBindings::operator==(const KeyBindings& other) const
{
    return up == other.up && left == other.left && down == other.down && right == other.right && dash == other.dash &&
           sword == other.sword;
}

bool PadBindings::operator==(const PadBindings& other) const
{
    return dash == other.dash && sword == other.sword && pause == other.pause && controls == other.controls;
}

const char* difficultyName(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy:
        return "easy";
    case Difficulty::Normal:
        return "normal";
    case Difficulty::Hard:
        return "hard";
    }
    // Reached only by a value outside the three enumerators, which reads as normal.
    return "normal";
}

std::optional<Difficulty> difficultyNamed(std::string_view word)
{
    for (const Difficulty difficulty : difficulties) {
        const std::string_view name = difficultyName(difficulty);
        bool same = name.size() == word.size();
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(word[i])) == name[i];
        if (same)
            return difficulty;
    }
    return std::nullopt;
}

Difficulty nextDifficulty(Difficulty now, int step)
{
    constexpr int count = static_cast<int>(std::size(difficulties));
    // Adding count before the second modulo keeps a negative step in range: Hard (2) with step -4
    // gives -2 % 3 = -2, then (-2 + 3) % 3 = 1, Normal.
    return static_cast<Difficulty>(((static_cast<int>(now) + step) % count + count) % count);
}

bool GameSettings::operator==(const GameSettings& other) const
{
    return Settings::operator==(other) && keys == other.keys && difficulty == other.difficulty && pad == other.pad &&
           padDeadZone == other.padDeadZone && rumble == other.rumble;
}

GameSettings& GameSettings::current() { return held().settings; }

void GameSettings::setKeeper(Keeper kept) { held().keeper = std::move(kept); }

std::string GameSettings::keepChanges(const GameSettings& before, const GameSettings& after)
{
    // With no keeper set nothing is kept, and the answer is empty, just as on success.
    return held().keeper ? held().keeper(before, after) : std::string();
}
