#pragma once

#include "map/ObjectSchema.hpp"
#include "map/TiledMap.hpp"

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
    // mapPath locates the map's tileset images; textureRoot is the game's data folder. A
    // character's sheet is looked for where the game reads it: beside the map, then there.
    MapChecker(const tiled::TiledMap& map, std::filesystem::path mapPath, std::filesystem::path textureRoot);

    std::vector<std::string> run();

    // What no level can be played with: a value (a character without health, an animation that
    // never moves on, a sword that never hurts or never reaches) or a place (a hero that starts
    // inside a wall), one line each naming the object. The checker lists them among its problems,
    // in the same words; the game refuses a map that holds any.
    static std::vector<std::string> unplayable(const tiled::TiledMap& map);

private:
    void checkMap();
    void checkTilesets();
    void checkLayers();
    void checkCells(const tiled::Layer& layer, const std::string& where);
    void checkObject(const tiled::Object& object, const tiled::Layer& layer);
    // The kind the game builds the object as; none, with the reason reported, when it skips it.
    const schema::ObjectKind* kindOf(const tiled::Object& object, const tiled::Layer& layer);
    // Counts players and bosses and keeps the boundaries for the walls' check.
    void tally(const tiled::Object& object, const schema::ObjectKind& kind);
    void checkProperties(const tiled::Object& object, const schema::ObjectKind& kind);
    void checkTexture(const tiled::Object& object, const std::string& property);
    // Warns about a file the map names that lies outside both its own folder and the data folder.
    void checkWithinFolders(const std::string& what, const std::filesystem::path& file);
    void checkAnimationTable(const tiled::Object& object, const schema::ObjectKind& kind);
    void checkIds(const tiled::Object& object, const std::string& group);
    void checkWallsAgainstBoundaries();
    // A hero that starts inside a boundary is held there for good.
    void checkHeroesOutsideBoundaries();
    static std::vector<std::string> heroesInsideWalls(const std::vector<const tiled::Object*>& heroes,
                                                      const std::vector<const tiled::Object*>& walls);
    static std::vector<std::string> valueProblems(const tiled::Object& object, const std::string& group);

    static std::string describe(const tiled::Object& object);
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
    std::vector<const tiled::Object*> heroes;
};
