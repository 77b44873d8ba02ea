#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundSource.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <memory>
#include <string>

// The process-wide store of loaded media, by short name. Music is streamed (sf::Music); a sound
// effect is read whole into a buffer (sf::SoundBuffer) and played on one of a few voices
// (sf::Sound), so the same effect can sound several times at once.
class AssetManager {
public:
    using TextureTable = std::map<std::string, std::shared_ptr<sf::Texture>>;
    using MusicTable = std::map<std::string, std::shared_ptr<sf::Music>>;
    using SoundTable = std::map<std::string, std::shared_ptr<sf::SoundBuffer>>;
    using FontTable = std::map<std::string, std::shared_ptr<sf::Font>>;

    // How many effects can sound at once; a further one takes the voice that started first.
    static constexpr std::size_t voiceCount = 16;

    // Paths are asset names, opened from the data folder (DataPaths) unless absolute.
    static void loadTexture(const std::string& name, const std::string& path);
    static void loadMusic(const std::string& name, const std::string& path);
    // A sound effect; one that cannot be read is kept as an empty buffer, which plays silence.
    static void loadSound(const std::string& name, const std::string& path);
    static void loadFont(const std::string& name, const std::string& path);
    // The stored font, read from `path` the first time it is asked for; empty when it cannot be read.
    static std::shared_ptr<sf::Font> fontOnce(const std::string& name, const std::string& path);

    // Missing names are inserted with an empty pointer, which is returned.
    static std::shared_ptr<sf::Texture>& getTexture(const std::string& name);
    static std::shared_ptr<sf::Music>& getMusic(const std::string& name);
    static std::shared_ptr<sf::SoundBuffer>& getSound(const std::string& name);
    static std::shared_ptr<sf::Font>& getFont(const std::string& name);
    // The stored texture; throws std::out_of_range for a name never stored.
    static sf::Texture& getLoadedTexture(const std::string& name);
    // The stored texture, or an empty one when it could not be loaded (the level goes on).
    static std::shared_ptr<sf::Texture> getTextureOrEmpty(const std::string& name);
    // The stored texture; when none could be loaded, a magenta and black checker sheet of
    // `cells` cells of `cellSize` pixels is stored under the name instead, so that the missing
    // picture shows where it belongs.
    static std::shared_ptr<sf::Texture> getTextureOrPlaceholder(const std::string& name, sf::Vector2u cellSize,
                                                                sf::Vector2u cells);

    // Plays the named effect on a free voice, or else the named stream (a missing name plays
    // nothing).
    static void play(const std::string& name);
    // The same for an effect with a place in the level: it pans with the source's side of the
    // picture and fades with its distance from the picture's centre (see hearFrom).
    static void play(const std::string& name, const sf::Vector2f& source);
    // Where placed effects are heard from: the centre of the picture the player sees and half its
    // width, in level coordinates; the level tells it every tick. Until then (or with no width),
    // every effect sounds from the middle at full loudness.
    static void hearFrom(const sf::Vector2f& centre, float halfWidth);
    // Where an effect sounds from: -1 hard left to 1 hard right, and the share of its loudness its
    // distance leaves it.
    struct SoundPlace {
        float pan = 0.f;
        float gain = 1.f;
    };
    static SoundPlace placeOf(const sf::Vector2f& source);
    // The place of the newest voice of the named effect (the middle when none played it).
    static SoundPlace lastPlaceOf(const std::string& name);
    // How many voices are playing (or paused in) the named effect.
    static std::size_t voicesOf(const std::string& name, sf::SoundSource::Status status);
    // How many times the named effect has been started since the store was last cleared.
    static std::uint64_t playsOf(const std::string& name);
    // The loudness the named effect plays at now.
    static float effectVolume(const std::string& name);
    // Pauses every voice that plays, and plays on the ones it paused.
    static void pauseVoices();
    static void resumeVoices();
    // Sets a sound effect's loudness: the volume the game designed, scaled by the player's
    // effects volume (Settings::current()).
    static void setVolume(const std::string& name, float volume);
    // The same for a piece of music, scaled by the player's music volume.
    static void setMusicVolume(const std::string& name, float volume);
    // Sets every stream given a volume above again, after the player's volumes changed.
    static void applyPlayerVolumes();

    // Forgets every texture, so the next load reads its file again.
    static void clearTextures();
    // Empties textures, then music (stopping every stream) and effects (silencing every voice),
    // then fonts.
    static void clear();

    static TextureTable& textures();
    static MusicTable& music();
    static SoundTable& sounds();
    static FontTable& fonts();

private:
    struct Store;
    struct Voices;
    static Voices& voicePool();
    static void playPlaced(const std::string& name, const SoundPlace& place);
};

// Asset names are written with backslashes ("Assets\Textures\start.png"); this turns them
// into a path the file system of this platform opens.
std::string toNativePath(const std::string& path);
