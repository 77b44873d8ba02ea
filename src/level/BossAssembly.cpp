#include "level/GameplayState.hpp"

void GameplayState::createBoss(const tiled::Object&, const tiled::Layer&) {}

void GameplayState::linkBossToPlayers() {}
