#include "screens/WinState.hpp"

#include "screens/ScreenPictures.hpp"

void WinState::init(sf::RenderWindow& target)
{
    window = screen::windowHandle(target);
    build(target, "Assets\\Textures\\winScreen.png", true);
    playSound("Win", "Assets\\Sounds\\win.wav");
    finished = false;
}

void WinState::exit() { release(); }
