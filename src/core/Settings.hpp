#pragma once

#include <SFML/Window/Keyboard.hpp>

// The keys the keyboard player acts with.
struct KeyBindings {
    sf::Keyboard::Key up = sf::Keyboard::W;
    sf::Keyboard::Key left = sf::Keyboard::A;
    sf::Keyboard::Key down = sf::Keyboard::S;
    sf::Keyboard::Key right = sf::Keyboard::D;
    sf::Keyboard::Key dash = sf::Keyboard::Space;
    sf::Keyboard::Key sword = sf::Keyboard::LAlt;

    bool operator==(const KeyBindings& other) const;
};

// How hard the level fights back; the level decides what each step changes.
enum class Difficulty { Easy, Normal, Hard };

// The player's own choices: loudness, display and keys. The defaults are the game as designed.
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

    // The settings this run plays with: the defaults until start-up reads the file.
    static Settings& current();
    // Back to the defaults (between tests).
    static void resetCurrent();
};
