#pragma once

#include "level/tiled/TiledMap.hpp"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Checks a Tiled map against everything the level reads from it, for level designers: every
// problem becomes one line naming the layer or object, the property, what was expected and
// what was found. A problem met in many cells is one line per layer with the count and the first
// cell, and each kind of problem lists its first few cases and then how many more there are, so
// any map gets a report of at most a few hundred lines, in time proportional to what it holds.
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
    void checkCells(const tiled::Layer& layer, const std::string& where);
    void checkObject(const tiled::Object& object, const tiled::Layer& layer);
    void checkProperties(const tiled::Object& object, const char* group, const std::vector<Expected>& expected);
    void checkIds(const tiled::Object& object, const std::string& group);
    void checkTexture(const tiled::Object& object, const char* property);
    void checkWallsAgainstBoundaries();

    std::string describe(const tiled::Object& object) const;
    // `kind` names the problems of one sort in the plural, for the line that counts those not listed.
    void report(const char* kind, const std::string& line);

    const tiled::TiledMap& map;
    std::filesystem::path mapPath;
    std::filesystem::path textureRoot;
    std::vector<std::string> problems;
    std::map<std::string, std::size_t> reportedOfKind;
    std::vector<std::string> kindsInOrder;
    std::vector<bool> imageMissing; // per tileset
    int players = 0;
    int bosses = 0;
    std::vector<const tiled::Object*> boundaries;
};
