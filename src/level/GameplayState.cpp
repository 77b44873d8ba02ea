#include "level/GameplayState.hpp"

void GameplayState::init(sf::RenderWindow& target)
{
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
    finished = false;
}

void GameplayState::exit() {}

void GameplayState::update(float) {}

void GameplayState::draw() { window->clear(); }
