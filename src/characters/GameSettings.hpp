#pragma once

#include "core/PadLayout.hpp"
#include "core/Settings.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The keys the keyboard player acts with.
struct KeyBindings {
    sf::Keyboard::Key up = sf::Keyboard::W;
    sf::Keyboard::Key left = sf::Keyboard::A;
    sf::Keyboard::Key down = sf::Keyboard::S;
    sf::Keyboard::Key right = sf::Keyboard::D;
    sf::Keyboard::Key dash = sf::Keyboard::Space;
    sf::Keyboard::Key sword = sf::Keyboard::LAlt;

    bool operator==(const KeyBindings& other) const;
    bool operator!=(const KeyBindings& other) const { return !(*this == other); }
};

// The gamepad buttons, by role, the player acts with; the stick and the d-pad always move.
struct PadBindings {
    PadButton dash = PadButton::South;
    PadButton sword = PadButton::West;
    PadButton pause = PadButton::Start;
    PadButton controls = PadButton::Back;

    bool operator==(const PadBindings& other) const;
    bool operator!=(const PadBindings& other) const { return !(*this == other); }
};

// How hard the level fights back; the level decides what each step changes.
enum class Difficulty { Easy, Normal, Hard };

// The word the settings file, recordings and the screens use for a difficulty ("easy", "normal",
// "hard"), and the difficulty a word names (in any case), if any.
const char* difficultyName(Difficulty difficulty);
std::optional<Difficulty> difficultyNamed(std::string_view word);
// Easy, normal, hard and round again, `step` places either way (as the menus cycle them).
Difficulty nextDifficulty(Difficulty now, int step);

// Everything the player chooses: the engine's loudness and display, and this game's keys and
// difficulty. The defaults are the game as designed.
struct GameSettings : Settings {
    static constexpr int maxPadDeadZone = 50;

    KeyBindings keys;
    Difficulty difficulty = Difficulty::Normal;
    PadBindings pad;
    // Percent of a stick's travel that moves nothing, so that a worn stick's drift stays still.
    int padDeadZone = 20;
    // Whether the pad shakes when the player is hit.
    bool rumble = true;

    // The dead zone as a fraction of the stick's travel.
    float deadZone() const { return static_cast<float>(padDeadZone) / 100.f; }

    bool operator==(const GameSettings& other) const;
    bool operator!=(const GameSettings& other) const { return !(*this == other); }

    // The settings this run plays with; the engine's Settings::current() is this same object.
    static GameSettings& current();

    // What keeps the player's changes for the next run (the program's settings file); none keeps
    // nothing. A screen that changed settings hands over the settings before and after, and is
    // answered why they could not be kept ("" when they are, or when nothing keeps them).
    using Keeper = std::function<std::string(const GameSettings& before, const GameSettings& after)>;
    static void setKeeper(Keeper keeper);
    static std::string keepChanges(const GameSettings& before, const GameSettings& after);
};
