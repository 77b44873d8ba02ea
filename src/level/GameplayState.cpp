#include "level/GameplayState.hpp"

#include "objects/RenderCP.hpp"

GameplayState::GameplayState() : assetRoot("Assets") {}

std::vector<std::shared_ptr<RenderCP>>& GameplayState::renderList()
{
    static std::vector<std::shared_ptr<RenderCP>> list;
    return list;
}

void GameplayState::init(sf::RenderWindow& target)
{
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
    finished = false;
}

void GameplayState::exit() {}

void GameplayState::update(float) {}

void GameplayState::draw() {}
