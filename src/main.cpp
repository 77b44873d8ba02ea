#include "core/AssetManager.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "core/Settings.hpp"
#include "core/SettingsFile.hpp"

#include <iostream>

int main()
{
    std::cout << "Press ESC to close the window" << std::endl;
    Settings::current() = SettingsFile::load(SettingsFile::location(), std::cerr);
    {
        Game game(1792, 1024, "QUILLMERE");
        game.run();
        std::cout << "All done" << std::endl;
    }
    // Release screens and streams while the audio device is still alive.
    GameStateManager::instance().reset();
    AssetManager::clear();
    return 0;
}
