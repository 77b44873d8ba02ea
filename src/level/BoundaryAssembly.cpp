#include "level/GameplayState.hpp"

void GameplayState::createBoundary(const tiled::Object&, const tiled::Layer&) {}
