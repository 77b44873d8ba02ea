#include "screens/EndScreenState.hpp"

#include "core/AssetManager.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "screens/ScreenPictures.hpp"

#include <iostream>

namespace {

constexpr int startBelowCentrePixels = 150;
constexpr int exitBelowCentrePixels = 250;
constexpr float imageScale = 0.5f;
constexpr float soundVolume = 30.f;
constexpr unsigned int screenJoystick = 0;

} // namespace

void EndScreenState::build(sf::RenderWindow& target, const std::string& backgroundFile)
{
    screen::fitViewToWindow(target);
    AssetManager::loadTexture("BackgroundImage", backgroundFile);
    AssetManager::loadTexture("restartImage", "Assets\\Textures\\restart.png");
    AssetManager::loadTexture("exitImage", "Assets\\Textures\\exit.png");
    if (!AssetManager::getTexture("BackgroundImage"))
        std::cout << "Background-Image not found " << std::endl;

    const sf::Vector2f startCentre = screen::centreBelow(target, startBelowCentrePixels);
    const sf::Vector2f exitCentre = screen::centreBelow(target, exitBelowCentrePixels);
    screen::placePicture(background, "BackgroundImage", screen::centreBelow(target, 0));
    screen::placePicture(restartImage, "restartImage", startCentre, {imageScale, imageScale});
    screen::placePicture(exitImage, "exitImage", exitCentre, {imageScale, imageScale});
    buttons.place({{"Start", startCentre, ""}, {"Exit", exitCentre, ""}});
}

void EndScreenState::playSound(const std::string& name, const std::string& file)
{
    AssetManager::loadMusic(name, file);
    AssetManager::setVolume(name, soundVolume);
    AssetManager::play(name);
}

void EndScreenState::release()
{
    background = restartImage = exitImage = sf::Sprite();
    AssetManager::clear();
}

void EndScreenState::update(float)
{
    auto& input = InputManager::instance();
    const std::string chosen = buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left),
                                              Joystick::isConnected(screenJoystick));
    // Exits this screen before returning: nothing of it may be touched afterwards.
    if (chosen == "Start")
        GameStateManager::instance().setCurrent(*window, "Gameplay");
    else if (chosen == "Exit")
        window->close();
}

void EndScreenState::draw()
{
    window->clear(sf::Color::Black);
    window->draw(background);
    buttons.draw(*window);
    window->draw(restartImage);
    window->draw(exitImage);
}
