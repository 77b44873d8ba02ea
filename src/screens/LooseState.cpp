/*
 * Opens the defeat screen. It plays the title music once at low volume, builds the shared end
 * screen with its defeat buttons, and adds the laugh. On exit it stops the music and drops
 * everything that points into the asset store.
 */
#include "screens/LooseState.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "screens/ScreenPictures.hpp"

namespace {

// Quieter than the laugh, which carries the moment; the music plays once, not looped.
constexpr float musicVolume = 5.f;
const char* const musicName = GameFiles::titleMusic.name;

} // namespace

void LooseState::init(sf::RenderWindow& target)
{
    window = screen::windowHandle(target);
    AssetManager::loadMusic(musicName, GameFiles::titleMusic.file);
    music = AssetManager::getMusic(musicName);
    if (music) {
        AssetManager::setMusicVolume(musicName, musicVolume);
        music->play();
    }
    // Passing false gives a defeat's buttons: Retry and Title.
    build(target, "Assets\\Textures\\overScreen.png", false);
    playSound(GameFiles::laugh.name, GameFiles::laugh.file);
    finished = false;
}

void LooseState::exit()
{
    if (music)
        music->stop();
    // Let go before release() empties the store.
    music.reset();
    release();
}
