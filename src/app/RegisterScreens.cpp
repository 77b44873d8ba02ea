#include "app/RegisterScreens.hpp"

#include "app/WindowIcon.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "level/GameplayState.hpp"
#include "screens/LevelSelectState.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/OptionsState.hpp"
#include "screens/ScreenNames.hpp"
#include "screens/WinState.hpp"

#include <filesystem>
#include <memory>

EndScreenState::MapWatch watchingLevel(const std::shared_ptr<GameplayState>& level)
{
    const std::weak_ptr<GameplayState> watched = level;
    return [watched](sf::RenderWindow& window, float dt) {
        const auto shown = watched.lock();
        return shown && shown->watchFromAnotherScreen(window, dt);
    };
}

void registerScreens(Game& game, const LaunchOptions& launch)
{
    auto& states = GameStateManager::instance();
    auto level = std::make_shared<GameplayState>();
    auto win = std::make_shared<WinState>();
    auto loose = std::make_shared<LooseState>();
    // A watched map is watched from the end screens too: a fixed one starts the level again.
    win->setMapWatch(watchingLevel(level));
    loose->setMapWatch(watchingLevel(level));
    states.registerState(ScreenNames::menu, std::make_shared<MenuState>());
    states.registerState(ScreenNames::gameplay, level);
    level->watchMap = launch.watch;
    states.registerState(ScreenNames::win, win);
    states.registerState(ScreenNames::loose, loose);
    states.registerState(ScreenNames::options, std::make_shared<OptionsState>());
    states.registerState(ScreenNames::levels, std::make_shared<LevelSelectState>());
    game.setFinishedRoute({ScreenNames::gameplay, ScreenNames::win, ScreenNames::loose});
    game.setIcon(WindowIcon::picture());
    if (launch.mapFile.empty()) {
        // --level starts the campaign's level the program has chosen.
        game.setFirstScreen(launch.level.empty() ? ScreenNames::menu : ScreenNames::gameplay);
        return;
    }
    // Tilesets and textures are found beside the map, as the editor finds them; every restart
    // reads the same file.
    const std::filesystem::path map = std::filesystem::absolute(launch.mapFile);
    level->assetRoot = map.parent_path();
    level->mapFile = map.filename().string();
    game.setFirstScreen(ScreenNames::gameplay);
}
