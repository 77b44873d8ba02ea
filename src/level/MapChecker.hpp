#pragma once

#include "level/tiled/TiledMap.hpp"

#include <filesystem>
#include <string>
#include <vector>

// Checks a Tiled map against everything the level reads from it, for level designers: every
// problem becomes one line naming the layer or object, the property, what was expected and
// what was found.
class MapChecker {
public:
    // mapPath locates the map's tileset images; textureRoot is the folder the game runs from,
    // where the characters' "Assets\..." texture paths start.
    MapChecker(const tiled::TiledMap& map, std::filesystem::path mapPath, std::filesystem::path textureRoot);

    std::vector<std::string> run();

private:
    struct Expected {
        const char* name;
        tiled::PropertyType type;
    };

    void checkMap();
    void checkTilesets();
    void checkLayers();
    void checkObject(const tiled::Object& object, const tiled::Layer& layer);
    void checkProperties(const tiled::Object& object, const char* group, const std::vector<Expected>& expected);
    void checkIds(const tiled::Object& object, const std::string& group);
    void checkTexture(const tiled::Object& object, const char* property);
    void checkWallsAgainstBoundaries();

    std::string describe(const tiled::Object& object) const;
    void report(const std::string& line) { problems.push_back(line); }

    const tiled::TiledMap& map;
    std::filesystem::path mapPath;
    std::filesystem::path textureRoot;
    std::vector<std::string> problems;
    int players = 0;
    int bosses = 0;
    std::vector<const tiled::Object*> boundaries;
};
