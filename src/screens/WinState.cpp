#include "screens/WinState.hpp"

void WinState::init(sf::RenderWindow& target)
{
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
    finished = false;
}

void WinState::exit() {}

void WinState::update(float) {}

void WinState::draw() { window->clear(); }
