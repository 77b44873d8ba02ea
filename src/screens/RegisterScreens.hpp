#pragma once

#include "core/CommandLine.hpp"

#include <string>

// The one place that knows every screen: registers the title menu, the level and the two end
// screens under their names, and answers the screen a launch starts on ("Menu", or "Gameplay"
// when a map was named on the command line). Every program that links the game has it installed
// as the Game's screen setup before main runs.
std::string registerScreens(const LaunchOptions& launch);
