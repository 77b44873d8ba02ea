#include "core/AssetManager.hpp"
#include "core/Locator.hpp"

#include "core/DataPaths.hpp"
#include "core/Mp3Reader.hpp"
#include "core/Settings.hpp"
#include "core/Placeholder.hpp"

#include <algorithm>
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

void applyDesigned(sf::Music& stream, const Designed& designed)
{
    const Settings& settings = Settings::current();
    stream.setVolume(designed.music ? settings.scaledMusic(designed.volume) : settings.scaledEffect(designed.volume));
}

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
    FontTable fonts;
};

AssetManager::TextureTable& AssetManager::textures() { return Locator::get<Store>().textures; }

AssetManager::MusicTable& AssetManager::music() { return Locator::get<Store>().music; }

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

void AssetManager::play(const std::string& name)
{
    auto found = music().find(name);
    if (found != music().end() && found->second)
        found->second->play();
}

void AssetManager::setVolume(const std::string& name, float volume)
{
    auto found = music().find(name);
    if (found == music().end() || !found->second)
        return;
    designedVolumes()[name] = {volume, false};
    applyDesigned(*found->second, designedVolumes()[name]);
}

void AssetManager::setMusicVolume(const std::string& name, float volume)
{
    auto found = music().find(name);
    if (found == music().end() || !found->second)
        return;
    designedVolumes()[name] = {volume, true};
    applyDesigned(*found->second, designedVolumes()[name]);
}

void AssetManager::applyPlayerVolumes()
{
    for (const auto& [name, designed] : designedVolumes()) {
        const auto found = music().find(name);
        if (found != music().end() && found->second)
            applyDesigned(*found->second, designed);
    }
}

void AssetManager::clearTextures() { textures().clear(); }

void AssetManager::clear()
{
    clearTextures();
    for (auto& entry : music())
        if (entry.second)
            entry.second->stop();
    music().clear();
    designedVolumes().clear();
    fonts().clear();
}
