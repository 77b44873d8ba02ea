#pragma once

#include <SFML/Audio/Music.hpp>

#include <memory>
#include <string>
#include <vector>

// The music of the levels, one piece after another. A new piece crosses over from the one that
// plays (the old falls while the new rises, their loudness together held level), so that going
// from one level to the next, or from an end screen into a level, leaves no gap and cuts no wave
// mid-swing. The streams are the deck's own, apart from the asset store the screens empty between
// them. One for the process, in the Locator; the screen on show moves its fades once a tick.
class MusicDeck {
public:
    // How long one piece takes to give way to the next.
    static constexpr float crossfadeSeconds = 1.5f;

    struct Piece {
        std::string file;
        std::shared_ptr<sf::Music> stream;
        // Its loudness at the player's full music volume, in percent.
        float designedVolume = 0.f;
        // How far along its fade: 0 silent, 1 at its designed loudness.
        float share = 0.f;
        bool rising = true;
    };

    static MusicDeck& shared();

    // Starts `file` (a file under the data folder) from its beginning, looped, at `volume` percent
    // scaled by the player's music volume: at once at full loudness when nothing is heard, else
    // crossing over from what is. Answers its stream (silent when the file cannot be read).
    std::shared_ptr<sf::Music> play(const std::string& file, float volume);
    // Every piece falls silent over a crossfade, and is let go once it has.
    void fadeOut();
    // Every piece stops at once.
    void stop();
    // Moves the fades on by `dt` seconds and sets every stream's loudness.
    void update(float dt);
    // The streams wait, and play on where they waited.
    void pause();
    void resume();

    // The pieces heard now, the newest last.
    const std::vector<Piece>& pieces() const { return playing; }
    // The volume a piece's stream is set to: its share on an equal-power curve, so that two pieces
    // crossing hold the loudness of one.
    static float heardVolume(const Piece& piece);

private:
    std::vector<Piece> playing;
};
