#include "core/AssetManager.hpp"
#include "core/Locator.hpp"

#include "core/DataPaths.hpp"
#include "core/Mp3Reader.hpp"
#include "core/Settings.hpp"
#include "core/Placeholder.hpp"

#include <SFML/Audio/Sound.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace {

const char* const notFoundMessage = "The file has not been found...";

// The loudness the game designed for each stream it set one for, and whether it is music (else a
// sound effect), so that a change of the player's volumes is heard at once.
struct Designed {
    float volume;
    bool music;
};

struct DesignedVolumes {
    std::map<std::string, Designed> table;
};

std::map<std::string, Designed>& designedVolumes() { return Locator::get<DesignedVolumes>().table; }

float scaled(const Designed& designed)
{
    const Settings& settings = Settings::current();
    return designed.music ? settings.scaledMusic(designed.volume) : settings.scaledEffect(designed.volume);
}

// An effect no volume was set for plays at SFML's full volume, as a stream does.
constexpr float undesignedVolume = 100.f;

} // namespace

std::string toNativePath(const std::string& path)
{
    std::string native = path;
#ifndef _WIN32
    std::replace(native.begin(), native.end(), '\\', '/');
#endif
    return native;
}

// The store's tables: one store per process.
struct AssetManager::Store {
    TextureTable textures;
    MusicTable music;
    SoundTable sounds;
    FontTable fonts;
};

// The voices effects play on, the effect each last played and when it started (a count of plays),
// and the ones a pause holds. Kept apart from the buffers, and made after them, so that the
// voices go first when the process's store is dropped.
struct AssetManager::Voices {
    std::array<sf::Sound, voiceCount> voices;
    std::array<std::string, voiceCount> names;
    std::array<std::uint64_t, voiceCount> started{};
    std::array<bool, voiceCount> paused{};
    // How loud each voice is for its distance from the listener (1 when it has no place).
    std::array<float, voiceCount> distanceGain{};
    // Where effects are heard from: the centre of the picture, and half its width.
    sf::Vector2f listener;
    float halfWidth = 0.f;
    std::uint64_t plays = 0;
    std::map<std::string, std::uint64_t> playsByName;
};

AssetManager::Voices& AssetManager::voicePool()
{
    sounds(); // the buffers outlive the voices that play them
    return Locator::get<Voices>();
}

AssetManager::TextureTable& AssetManager::textures() { return Locator::get<Store>().textures; }

AssetManager::MusicTable& AssetManager::music() { return Locator::get<Store>().music; }

AssetManager::SoundTable& AssetManager::sounds() { return Locator::get<Store>().sounds; }

AssetManager::FontTable& AssetManager::fonts() { return Locator::get<Store>().fonts; }

void AssetManager::loadTexture(const std::string& name, const std::string& path)
{
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(DataPaths::locate(path))) {
        std::cout << notFoundMessage << std::endl;
        return;
    }
    textures()[name] = texture;
}

void AssetManager::loadMusic(const std::string& name, const std::string& path)
{
    Mp3Reader::registerWithSfml();
    auto stream = std::make_shared<sf::Music>();
    if (!stream->openFromFile(DataPaths::locate(path)))
        std::cout << notFoundMessage << std::endl;
    // A stream that failed to open is kept too: playing it is silent.
    music()[name] = stream;
}

void AssetManager::loadSound(const std::string& name, const std::string& path)
{
    Mp3Reader::registerWithSfml();
    auto buffer = std::make_shared<sf::SoundBuffer>();
    if (!buffer->loadFromFile(DataPaths::locate(path)))
        std::cout << notFoundMessage << std::endl;
    auto& held = sounds()[name];
    // A voice still playing the old buffer lets it go first.
    if (held)
        for (std::size_t i = 0; i < voiceCount; ++i)
            if (voicePool().names[i] == name)
                voicePool().voices[i].resetBuffer();
    held = buffer;
}

void AssetManager::loadFont(const std::string& name, const std::string& path)
{
    auto font = std::make_shared<sf::Font>();
    if (!font->loadFromFile(DataPaths::locate(path))) {
        std::cout << notFoundMessage << std::endl;
        return;
    }
    fonts()[name] = font;
}

std::shared_ptr<sf::Font> AssetManager::fontOnce(const std::string& name, const std::string& path)
{
    if (!getFont(name))
        loadFont(name, path);
    return getFont(name);
}

std::shared_ptr<sf::Texture>& AssetManager::getTexture(const std::string& name) { return textures()[name]; }
std::shared_ptr<sf::Music>& AssetManager::getMusic(const std::string& name) { return music()[name]; }
std::shared_ptr<sf::SoundBuffer>& AssetManager::getSound(const std::string& name) { return sounds()[name]; }
std::shared_ptr<sf::Font>& AssetManager::getFont(const std::string& name) { return fonts()[name]; }

sf::Texture& AssetManager::getLoadedTexture(const std::string& name)
{
    auto& texture = textures().at(name);
    if (!texture)
        throw std::out_of_range("texture not loaded: " + name);
    return *texture;
}

std::shared_ptr<sf::Texture> AssetManager::getTextureOrEmpty(const std::string& name)
{
    auto& texture = textures()[name];
    if (!texture)
        texture = std::make_shared<sf::Texture>();
    return texture;
}

std::shared_ptr<sf::Texture> AssetManager::getTextureOrPlaceholder(const std::string& name, sf::Vector2u cellSize,
                                                                   sf::Vector2u cells)
{
    auto& texture = textures()[name];
    if (!texture) {
        texture = std::make_shared<sf::Texture>();
        texture->loadFromImage(placeholder::checkerImage(cellSize, cells));
    }
    return texture;
}

void AssetManager::play(const std::string& name) { playPlaced(name, SoundPlace{}); }

void AssetManager::play(const std::string& name, const sf::Vector2f& source) { playPlaced(name, placeOf(source)); }

void AssetManager::hearFrom(const sf::Vector2f& centre, float halfWidth)
{
    Voices& pool = voicePool();
    pool.listener = centre;
    pool.halfWidth = std::max(0.f, halfWidth);
}

// Beside the listener, by its share of half the picture's width; as loud as can be anywhere in the
// picture and softer beyond it, down to a floor: a threat off screen is still heard.
AssetManager::SoundPlace AssetManager::placeOf(const sf::Vector2f& source)
{
    const Voices& pool = voicePool();
    if (!(pool.halfWidth > 0.f))
        return {};
    const sf::Vector2f offset = (source - pool.listener) / pool.halfWidth;
    const float away = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    constexpr float quietest = 0.35f;
    constexpr float fadeSpan = 2.f; // half-widths beyond the picture's edge to the floor
    const float gain = away <= 1.f ? 1.f : std::max(quietest, 1.f - (1.f - quietest) * (away - 1.f) / fadeSpan);
    return {std::clamp(offset.x, -1.f, 1.f), gain};
}

AssetManager::SoundPlace AssetManager::lastPlaceOf(const std::string& name)
{
    const Voices& pool = voicePool();
    std::size_t newest = voiceCount;
    for (std::size_t i = 0; i < voiceCount; ++i)
        if (pool.names[i] == name && (newest == voiceCount || pool.started[i] > pool.started[newest]))
            newest = i;
    if (newest == voiceCount)
        return {};
    const sf::Vector3f at = pool.voices[newest].getPosition();
    return {at.x, pool.distanceGain[newest]};
}

void AssetManager::playPlaced(const std::string& name, const SoundPlace& place)
{
    const auto effect = sounds().find(name);
    if (effect != sounds().end() && effect->second) {
        Voices& pool = voicePool();
        const sf::SoundBuffer* buffer = effect->second.get();
        const auto silent = [&pool](std::size_t i) {
            return pool.voices[i].getStatus() == sf::SoundSource::Stopped && !pool.paused[i];
        };
        // A silent voice that last played this effect, else any silent voice, else the one that
        // started first. Giving a voice another buffer costs the buffer a note of its user (an
        // allocation), so a voice keeps its effect while it can.
        std::size_t chosen = voiceCount;
        for (std::size_t i = 0; i < voiceCount && chosen == voiceCount; ++i)
            if (silent(i) && pool.voices[i].getBuffer() == buffer)
                chosen = i;
        for (std::size_t i = 0; i < voiceCount && chosen == voiceCount; ++i)
            if (silent(i))
                chosen = i;
        if (chosen == voiceCount) {
            chosen = 0;
            for (std::size_t i = 1; i < voiceCount; ++i)
                if (pool.started[i] < pool.started[chosen])
                    chosen = i;
        }
        sf::Sound& voice = pool.voices[chosen];
        voice.stop();
        if (voice.getBuffer() != buffer)
            voice.setBuffer(*buffer);
        // Placed on a half circle in front of the listener, by its side only: the fade is ours.
        voice.setRelativeToListener(true);
        voice.setAttenuation(0.f);
        voice.setPosition(place.pan, 0.f, -std::sqrt(std::max(0.f, 1.f - place.pan * place.pan)));
        pool.distanceGain[chosen] = place.gain;
        voice.setVolume(effectVolume(name) * place.gain);
        pool.names[chosen] = name;
        pool.started[chosen] = ++pool.plays;
        pool.paused[chosen] = false;
        ++pool.playsByName[name];
        voice.play();
        return;
    }
    auto found = music().find(name);
    if (found != music().end() && found->second)
        found->second->play();
}

std::size_t AssetManager::voicesOf(const std::string& name, sf::SoundSource::Status status)
{
    const Voices& pool = voicePool();
    std::size_t count = 0;
    for (std::size_t i = 0; i < voiceCount; ++i)
        if (pool.names[i] == name && pool.voices[i].getStatus() == status)
            ++count;
    return count;
}

std::uint64_t AssetManager::playsOf(const std::string& name)
{
    const auto& counted = voicePool().playsByName;
    const auto found = counted.find(name);
    return found == counted.end() ? 0 : found->second;
}

float AssetManager::effectVolume(const std::string& name)
{
    const auto designed = designedVolumes().find(name);
    return designed == designedVolumes().end() ? undesignedVolume : scaled(designed->second);
}

void AssetManager::pauseVoices()
{
    Voices& pool = voicePool();
    for (std::size_t i = 0; i < voiceCount; ++i)
        if (pool.voices[i].getStatus() == sf::SoundSource::Playing) {
            pool.voices[i].pause();
            pool.paused[i] = true;
        }
}

void AssetManager::resumeVoices()
{
    Voices& pool = voicePool();
    for (std::size_t i = 0; i < voiceCount; ++i)
        if (pool.paused[i]) {
            pool.paused[i] = false;
            if (pool.voices[i].getStatus() == sf::SoundSource::Paused)
                pool.voices[i].play();
        }
}

void AssetManager::setVolume(const std::string& name, float volume)
{
    const auto effect = sounds().find(name);
    if (effect != sounds().end() && effect->second) {
        designedVolumes()[name] = {volume, false};
        Voices& pool = voicePool();
        for (std::size_t i = 0; i < voiceCount; ++i)
            if (pool.names[i] == name)
                pool.voices[i].setVolume(effectVolume(name) * pool.distanceGain[i]);
        return;
    }
    auto found = music().find(name);
    if (found == music().end() || !found->second)
        return;
    designedVolumes()[name] = {volume, false};
    found->second->setVolume(scaled(designedVolumes()[name]));
}

void AssetManager::setMusicVolume(const std::string& name, float volume)
{
    auto found = music().find(name);
    if (found == music().end() || !found->second)
        return;
    designedVolumes()[name] = {volume, true};
    found->second->setVolume(scaled(designedVolumes()[name]));
}

void AssetManager::applyPlayerVolumes()
{
    for (const auto& [name, designed] : designedVolumes()) {
        const auto found = music().find(name);
        if (found != music().end() && found->second)
            found->second->setVolume(scaled(designed));
    }
    Voices& pool = voicePool();
    for (std::size_t i = 0; i < voiceCount; ++i)
        if (!pool.names[i].empty())
            pool.voices[i].setVolume(effectVolume(pool.names[i]) * pool.distanceGain[i]);
}

void AssetManager::clearTextures() { textures().clear(); }

void AssetManager::clear()
{
    clearTextures();
    for (auto& entry : music())
        if (entry.second)
            entry.second->stop();
    music().clear();
    Voices& pool = voicePool();
    for (std::size_t i = 0; i < voiceCount; ++i) {
        pool.voices[i].stop();
        pool.voices[i].resetBuffer();
        pool.names[i].clear();
        pool.paused[i] = false;
    }
    pool.playsByName.clear();
    sounds().clear();
    designedVolumes().clear();
    fonts().clear();
}
