// quillmere-mapcheck [--data DIR] [MAP | CAMPAIGN]: checks a Tiled map against what the game reads
// from it, or a campaign file (.json) and every map it names. Without one it checks the game's own
// Assets/campaign.json (Assets/game.tmj when the data has no campaign), found as the game finds
// its data. Every problem is one line. Exit status 0 when clean, 1 with problems, 2 when the file
// cannot be read.
// quillmere-mapcheck --write-templates FOLDER: writes the object templates (FOLDER/templates)
// and the property types of FOLDER/quillmere.tiled-project from the game's object schema; run
// it on Assets/ after changing the schema.

#include "app/DataSearch.hpp"
#include "core/PrintableOutput.hpp"
#include "map/Campaign.hpp"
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
    "Usage: quillmere-mapcheck [--data DIR] [MAP | CAMPAIGN.json]\n       quillmere-mapcheck --write-templates FOLDER";

// Checks one map and prints its lines; answers the program's exit status for it.
int checkMap(const std::filesystem::path& mapPath, const std::filesystem::path& dataFolder)
{
    const tiled::TiledMap map = tiled::parseMapFile(mapPath);
    if (map.status != tiled::ParseStatus::OK) {
        std::cout << mapPath.string() << ": cannot be read: " << map.error << std::endl;
        return unreadableStatus;
    }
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
    // Character textures are looked for where the game reads them: beside the map, then in the
    // game's data folder (the working folder when there is none, as for the game's own assets).
    const std::filesystem::path dataFolder = data.ok() ? data.folder : std::filesystem::path(".");
    std::filesystem::path checked = mapArgument;
    if (checked.empty()) {
        checked = data.folder / DataPaths::assetFolder / Campaign::fileName;
        std::error_code missing;
        if (!std::filesystem::exists(checked, missing))
            checked = data.folder / DataPaths::assetFolder / "game.tmj";
    }
    if (checked.extension() != ".json")
        return checkMap(checked, dataFolder);

    const Campaign campaign = Campaign::read(checked);
    if (!campaign.ok()) {
        std::cout << checked.string() << ": cannot be read: " << campaign.error << std::endl;
        return unreadableStatus;
    }
    const std::vector<std::string> problems = campaignProblems(campaign, checked, dataFolder);
    for (const auto& line : problems)
        std::cout << checked.string() << ": " << line << std::endl;
    int status = problems.empty() ? 0 : 1;
    // Each map once, in the campaign's order; one that cannot be read is already a line above.
    for (const CampaignLevel& level : campaign.levels) {
        const std::filesystem::path map = checked.parent_path() / level.map;
        if (level.map.empty() || tiled::parseMapFile(map).status != tiled::ParseStatus::OK)
            continue;
        if (checkMap(map, dataFolder) != 0)
            status = 1;
    }
    if (status == 0 && problems.empty())
        std::cout << checked.string() << ": no problems found" << std::endl;
    return status;
}
