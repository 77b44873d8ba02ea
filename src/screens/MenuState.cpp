#include "screens/MenuState.hpp"

void MenuState::init(sf::RenderWindow& target)
{
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
    finished = false;
}

void MenuState::exit() {}

void MenuState::update(float) {}

void MenuState::draw() { window->clear(); }
