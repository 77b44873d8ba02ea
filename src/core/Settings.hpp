#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <functional>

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

// How hard the level fights back; the level decides what each step changes.
enum class Difficulty { Easy, Normal, Hard };

// The word the settings file and the screens use for a difficulty ("easy", "normal", "hard").
const char* difficultyName(Difficulty difficulty);

// The player's own choices: loudness, display, keys and difficulty. The defaults are the game as designed.
struct Settings {
    static constexpr int minVolume = 0;
    static constexpr int maxVolume = 100;

    // Percent of the loudness the game gives each piece of music and each sound effect.
    int musicVolume = maxVolume;
    int effectsVolume = maxVolume;
    bool fullscreen = true;
    bool vsync = true;
    KeyBindings keys;
    Difficulty difficulty = Difficulty::Normal;

    // The volume the game asks for, scaled by the player's setting (SFML's 0 to 100 scale).
    float scaledMusic(float designedVolume) const;
    float scaledEffect(float designedVolume) const;

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }

    // The settings this run plays with: the defaults until start-up reads the file.
    static Settings& current();

    // What keeps the player's changes for the next run (the program's settings file); none keeps
    // nothing. A screen that changed settings hands over the settings before and after.
    using Keeper = std::function<void(const Settings& before, const Settings& after)>;
    static void setKeeper(Keeper keeper);
    static void keepChanges(const Settings& before, const Settings& after);
};
