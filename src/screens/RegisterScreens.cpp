#include "screens/RegisterScreens.hpp"

#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "level/GameplayState.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/OptionsState.hpp"
#include "screens/WinState.hpp"

#include <filesystem>
#include <memory>

std::string registerScreens(const LaunchOptions& launch)
{
    auto& states = GameStateManager::instance();
    auto level = std::make_shared<GameplayState>();
    states.registerState("Menu", std::make_shared<MenuState>());
    states.registerState("Gameplay", level);
    level->watchMap = launch.watch;
    states.registerState("Win", std::make_shared<WinState>());
    states.registerState("Loose", std::make_shared<LooseState>());
    states.registerState("Options", std::make_shared<OptionsState>());
    if (launch.mapFile.empty())
        return "Menu";
    // Tilesets and textures are found beside the map, as the editor finds them; every restart
    // reads the same file.
    const std::filesystem::path map = std::filesystem::absolute(launch.mapFile);
    level->assetRoot = map.parent_path();
    level->mapFile = map.filename().string();
    return "Gameplay";
}

namespace {

// The game library is linked whole into every program (see CMakeLists.txt), so this runs in each
// of them before main: the engine's Game then opens the game's screens without knowing them.
[[maybe_unused]] const bool screensInstalled = (Game::setScreenSetup(&registerScreens), true);

} // namespace
