#pragma once

#include "app/CommandLine.hpp"
#include "screens/EndScreenState.hpp"

#include <memory>

class Game;
class GameplayState;

// The one place that knows every screen: registers the title menu, the level, the options and the
// two end screens under their names, and tells the game the screen a launch starts on ("Menu", or
// "Gameplay" when a map was named on the command line), where a finished screen leads, and the
// window's icon. Programs and tests call it once the Game exists, before it runs.
void registerScreens(Game& game, const LaunchOptions& launch);

// What an end screen does to watch the level's map while it is on show (see
// GameplayState::watchFromAnotherScreen).
EndScreenState::MapWatch watchingLevel(const std::shared_ptr<GameplayState>& level);
