#include "level/GameplayState.hpp"

#include "objects/GameObject.hpp"

std::shared_ptr<GameObject> GameplayState::createEnemy(const tiled::Object&, const tiled::Layer&, const std::string&)
{
    return nullptr;
}

void GameplayState::createSpawner(const tiled::Object&, const tiled::Layer&, const GridSize&, const CellList&, int) {}
