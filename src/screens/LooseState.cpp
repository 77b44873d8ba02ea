#include "screens/LooseState.hpp"

void LooseState::init(sf::RenderWindow& target)
{
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
    finished = false;
}

void LooseState::exit() {}

void LooseState::update(float) {}

void LooseState::draw() { window->clear(); }
