// quillmere-mapcheck [MAP]: checks a Tiled map (default Assets/game.tmj) against what the game
// reads from it. Exit status 0 when clean, 1 with problems, 2 when the file cannot be read.

#include "level/MapChecker.hpp"
#include "level/tiled/TiledMap.hpp"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    const std::filesystem::path mapPath = argc > 1 ? argv[1] : "Assets/game.tmj";
    const tiled::TiledMap map = tiled::parseMapFile(mapPath);
    if (map.status != tiled::ParseStatus::OK) {
        std::cout << mapPath.string() << ": cannot be read: " << map.error << std::endl;
        return 2;
    }
    // Character textures are named from the folder that holds "Assets", where the game runs.
    std::filesystem::path root = mapPath.parent_path().parent_path();
    if (root.empty())
        root = ".";
    const auto problems = MapChecker(map, mapPath, root).run();
    for (const auto& line : problems)
        std::cout << mapPath.string() << ": " << line << std::endl;
    if (problems.empty())
        std::cout << mapPath.string() << ": no problems found" << std::endl;
    return problems.empty() ? 0 : 1;
}
