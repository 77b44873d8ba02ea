#include "level/GameplayState.hpp"

void GameplayState::createPlayer(const tiled::Object&, const tiled::Layer&) {}
