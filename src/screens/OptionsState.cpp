/*
 * Runs the options screen reached from the title. init starts the looping title music, centres the
 * background picture, sizes a translucent dim over the whole layout and opens the panel with the
 * font. Each update hands the frame to the panel and asks the state manager for the menu once the
 * panel reports Back. draw clears the window, then paints background, dim and panel in that order,
 * so the dim shades only the picture. exit empties the sprite and the panel before clearing the
 * asset store.
 */
#include "screens/OptionsState.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenNames.hpp"

#include "core/AssetManager.hpp"
#include "core/GameStateManager.hpp"
#include "core/LayoutView.hpp"
#include "screens/ScreenPictures.hpp"

namespace {

// The title music plays on here, so the music slider is heard as it moves.
const char* const musicName = GameFiles::titleMusic.name;
const char* const musicFile = GameFiles::titleMusic.file;
constexpr float musicVolume = 3.f;
const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
// An alpha of 200 out of 255 lets the picture show faintly through the dim.
const sf::Color dimColour(10, 6, 16, 200);

} // namespace

void OptionsState::init(sf::RenderWindow& target)
{
    window = screen::windowHandle(target);
    screen::fitViewToWindow(target);
    AssetManager::loadMusic(musicName, musicFile);
    if (const auto& music = AssetManager::getMusic(musicName)) {
        AssetManager::setMusicVolume(musicName, musicVolume);
        music->setLoop(true);
        music->play();
    }
    AssetManager::loadTexture("BackgroundImage", "Assets\\Textures\\TitleScreenBackgroundTitle.png");
    screen::placePicture(background, "BackgroundImage", LayoutView::centre());
    dim.setSize(LayoutView::size());
    dim.setFillColor(dimColour);
    panel.open(AssetManager::fontOnce(fontName, fontFile));
    finished = false;
}

void OptionsState::exit()
{
    background = sf::Sprite();
    // The panel is reopened without a font, so its rows show no words and hold nothing from the
    // store that clear() empties next.
    panel.open(nullptr);
    AssetManager::clear();
}

void OptionsState::update(float dt)
{
    if (panel.update(dt))
        GameStateManager::instance().request(ScreenNames::menu);
}

void OptionsState::draw()
{
    window->clear(sf::Color::Black);
    window->draw(background);
    window->draw(dim);
    panel.draw(*window);
}
