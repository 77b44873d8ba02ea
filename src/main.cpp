/*
 * Starts the game. It reads the command line and answers help or version at once, then checks in
 * turn that a data folder is found, that any named map file exists and that a display can be
 * opened, leaving with a one-line reason at the first that fails. Only then does it fix the data
 * root, load the settings, apply a windowed choice for this run, and run the Game in its own scope
 * so it is destroyed before the shared managers are cleared.
 */
#include "core/AssetManager.hpp"
#include "core/CommandLine.hpp"
#include "core/DataPaths.hpp"
#include "core/DisplayCheck.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "core/Settings.hpp"
#include "core/SettingsFile.hpp"
#include "player/ControlsUI.hpp"

#include <filesystem>
#include <iostream>

namespace {

const char* const program = "quillmere";

// Prints one prefixed line to stderr and returns the failure status, so each startup check can end
// main in a single return.
int fail(const std::string& line)
{
    std::cerr << program << ": " << line << std::endl;
    return CommandLine::failureStatus;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine::Result parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        // A bad command line gets its own exit status and the usage line, apart from the failure
        // status of later checks.
        std::cerr << program << ": " << parsed.error << '\n' << CommandLine::usageLine(program) << std::endl;
        return CommandLine::usageStatus;
    }
    const LaunchOptions& options = parsed.options;
    // Neither needs data nor a display: both work on a bare terminal.
    if (options.showHelp) {
        std::cout << CommandLine::helpText(program);
        return 0;
    }
    if (options.showVersion) {
        std::cout << CommandLine::versionText(program) << std::endl;
        return 0;
    }

    const DataPaths::Found data = DataPaths::find(
        DataPaths::standardSearch(options.dataFolder, QUILLMERE_DATA_FROM_PROGRAM, QUILLMERE_DATA_INSTALLED));
    if (!data.ok())
        return fail(data.error);
    std::error_code ignored;
    if (!options.mapFile.empty() && !std::filesystem::is_regular_file(options.mapFile, ignored))
        return fail("no map file " + options.mapFile);
    if (!DisplayCheck::available())
        return fail("cannot open a window: no display" +
                    (DisplayCheck::name().empty() ? std::string(" (DISPLAY is not set)")
                                                  : " at DISPLAY=" + DisplayCheck::name()));
    DataPaths::setRoot(data.folder);

    std::cout << "Press ESC to close the window" << std::endl;
    Settings::current() = SettingsFile::load(SettingsFile::location(), std::cerr);
    // The command line speaks for this run only, over the settings file.
    if (options.windowed)
        Settings::current().fullscreen = !*options.windowed;
    {
        Game game(1792, 1024, "QUILLMERE", options);
        game.run();
        std::cout << "All done" << std::endl;
    }
    // Release screens and streams while the audio device is still alive.
    GameStateManager::instance().reset();
    AssetManager::clear();
    ControlsUI::forgetComposedSheets();
    return 0;
}
