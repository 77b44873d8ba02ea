#pragma once

// The player's choices the engine acts on: loudness and display. The defaults are the game as
// designed. A game that keeps choices of its own (keys, say) derives its settings from these and
// hands the engine its object with use(), so that both read one set of choices.
struct Settings {
    static constexpr int minVolume = 0;
    static constexpr int maxVolume = 100;

    // Percent of the loudness the game gives each piece of music and each sound effect.
    int musicVolume = maxVolume;
    int effectsVolume = maxVolume;
    // Full screen is a borderless window the size of the desktop, which leaves the display's mode
    // alone (switching away and back keeps it); exclusive asks the display for a mode of its own.
    bool fullscreen = true;
    bool exclusive = false;
    bool vsync = true;
    // How far the picture shakes when a heavy blow lands, in percent of the designed shake.
    int screenShake = 100;
    // How fast the game runs, in percent: the ticks stay 1/60 s of game time, and fewer of them
    // run in a second of wall time. One of gameSpeeds.
    int gameSpeed = 100;
    static constexpr int gameSpeeds[] = {50, 75, 100};
    // Bright flashes drawn dim: the boss's blow lands with a glow instead of a bright ring.
    bool reduceFlashes = false;
    // How large the words of every screen are, in percent of their designed size; the boxes round
    // them grow alike. One of textSizes.
    int textSize = 100;
    static constexpr int textSizes[] = {100, 125, 150, 200};
    // Whether the sounds that matter are written on the screen as well, towards their source.
    bool captions = false;

    // The text size as a factor (1 to 2).
    float textScale() const { return static_cast<float>(textSize) / 100.f; }
    // A character size designed for 100 %, at the chosen text size.
    unsigned int textPixels(unsigned int designedPixels) const;

    // The volume the game asks for, scaled by the player's setting (SFML's 0 to 100 scale).
    float scaledMusic(float designedVolume) const;
    float scaledEffect(float designedVolume) const;

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }

    // The settings this run plays with: the defaults until start-up reads the file.
    static Settings& current();
    // From now until the next Locator::reset, current() answers with `settings` (which must live
    // that long); it takes over what the current settings hold.
    static void use(Settings& settings);
};
