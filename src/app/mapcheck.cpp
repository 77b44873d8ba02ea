// quillmere-mapcheck [--data DIR] [MAP]: checks a Tiled map (default: the game's own
// Assets/game.tmj, found as the game finds its data) against what the game reads from it.
// Exit status 0 when clean, 1 with problems, 2 when the file cannot be read.
// quillmere-mapcheck --write-templates FOLDER: writes the object templates (FOLDER/templates)
// and the property types of FOLDER/quillmere.tiled-project from the game's object schema; run
// it on Assets/ after changing the schema.

#include "app/DataSearch.hpp"
#include "core/PrintableOutput.hpp"
#include "map/MapChecker.hpp"
#include "map/ObjectTemplates.hpp"
#include "map/TiledMap.hpp"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int unreadableStatus = 2;
const char* const usage =
    "Usage: quillmere-mapcheck [--data DIR] [MAP]\n       quillmere-mapcheck --write-templates FOLDER";

} // namespace

int main(int argc, char** argv)
{
    // Every line quotes names from the map: none may drive the designer's terminal.
    const PrintableOutput printable({&std::cout, &std::cerr});
    std::string dataOption;
    std::string mapArgument;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage << std::endl;
            return 0;
        }
        if (argument == "--write-templates" && i + 1 < argc) {
            const std::string failure = objecttemplates::writeAll(argv[i + 1]);
            if (!failure.empty())
                std::cerr << "quillmere-mapcheck: " << failure << std::endl;
            return failure.empty() ? 0 : unreadableStatus;
        }
        if (argument == "--data" && i + 1 < argc)
            dataOption = argv[++i];
        else if (argument.rfind("--data=", 0) == 0)
            dataOption = argument.substr(7);
        else if (mapArgument.empty() && argument.rfind('-', 0) != 0)
            mapArgument = argument;
        else {
            std::cerr << "quillmere-mapcheck: unexpected argument '" << argument << "'\n" << usage << std::endl;
            return unreadableStatus;
        }
    }

    const DataSearch::Found data =
        DataSearch::find(DataSearch::standardSearch(dataOption, QUILLMERE_DATA_FROM_PROGRAM, QUILLMERE_DATA_INSTALLED));
    if (mapArgument.empty() && !data.ok()) {
        std::cerr << "quillmere-mapcheck: " << data.error << std::endl;
        return unreadableStatus;
    }
    const std::filesystem::path mapPath =
        mapArgument.empty() ? data.folder / DataPaths::assetFolder / "game.tmj" : std::filesystem::path(mapArgument);

    const tiled::TiledMap map = tiled::parseMapFile(mapPath);
    if (map.status != tiled::ParseStatus::OK) {
        std::cout << mapPath.string() << ": cannot be read: " << map.error << std::endl;
        return unreadableStatus;
    }
    // Character textures are looked for where the game reads them: beside the map, then in the
    // game's data folder (the working folder when there is none, as for the game's own assets).
    const std::filesystem::path dataFolder = data.ok() ? data.folder : std::filesystem::path(".");
    std::vector<std::string> problems;
    try {
        problems = MapChecker(map, mapPath, dataFolder).run();
    } catch (const std::exception&) {
        // Only running out of memory can land here; the reader's budgets make it unlikely.
        std::cout << mapPath.string() << ": cannot be checked: the machine ran out of memory" << std::endl;
        return unreadableStatus;
    }
    for (const auto& line : problems)
        std::cout << mapPath.string() << ": " << line << std::endl;
    if (problems.empty())
        std::cout << mapPath.string() << ": no problems found" << std::endl;
    return problems.empty() ? 0 : 1;
}
