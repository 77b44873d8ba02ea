#pragma once

#include "map/FileSource.hpp"
#include "map/TiledProperties.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tiled {

// Flags Tiled keeps in the top bits of a global tile id.
constexpr std::uint32_t flipHorizontal = 0x80000000u;
constexpr std::uint32_t flipVertical = 0x40000000u;
constexpr std::uint32_t flipDiagonal = 0x20000000u;
constexpr std::uint32_t rotateHex120 = 0x10000000u;
constexpr std::uint32_t flagMask = flipHorizontal | flipVertical | flipDiagonal | rotateHex120;

// The tile id without its flip flags.
inline std::uint32_t plainId(std::uint32_t rawId) { return rawId & ~flagMask; }

struct Object {
    int id = 0;
    std::string name;
    std::string type; // "type" or, from Tiled 1.9 on, "class"
    // Whole pixels, truncated toward zero.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    TiledProperties properties;
    // Tile objects only: their picture, flip flags in place; 0 for every other object.
    std::uint32_t gid = 0;
    // The template file this object was made from, as the map names it; "" for none.
    std::string templateFile;
};

struct Tileset {
    int firstId = 0;
    std::string name;
    // Relative to the map's folder with '/' separators; for an external tileset its own folder is
    // folded in, so joining this to the map's folder always names the image.
    std::string image;
    // The external tileset file (.tsj or .tsx) relative to the map's folder; empty when embedded.
    std::string source;
    int imageWidth = 0;
    int imageHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
    // Pixels around the tiles and between them in the image.
    int margin = 0;
    int spacing = 0;
};

struct Layer {
    int id = 0;
    std::string name;
    std::string type; // "tilelayer", "objectgroup", "imagelayer", "group"
    int width = 0;    // 0 for object layers
    int height = 0;
    // width x height global ids in row-major order, flip flags still in place.
    std::vector<std::uint32_t> data;
    std::vector<Object> objects;
    TiledProperties properties;
    // The layers of a group layer are read in order in its place, each carrying the group's
    // offset, opacity and visibility combined with its own; the groups themselves are not listed.
    std::string group;   // the enclosing groups' names joined by '/', "" at the top level
    float offsetX = 0.f; // pixels
    float offsetY = 0.f;
    float opacity = 1.f;
    bool visible = true;
};

enum class ParseStatus { OK, FileNotFound, ParseError, MissingField, WrongType, InvalidValue, Unsupported, OverLimit };

struct TiledMap {
    ParseStatus status = ParseStatus::ParseError;
    std::string error; // why the file was not read, one line for the console
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    bool infinite = false;
    std::vector<Tileset> tilesets;
    std::vector<Layer> layers;
    // The map's own custom properties (how the level ends, say).
    TiledProperties properties;
    // Faults the map can still be played with, one line each (tilesets whose ids overlap).
    std::vector<std::string> warnings;
    // What the map asks to be drawn and the game leaves out (image layers, parallax factors, tint
    // colours), one line each naming the layer.
    std::vector<std::string> undrawn;
};

// Reads a Tiled map, JSON (.tmj) or XML (.tmx), with embedded or external tilesets (.tsj, .tsx),
// object templates (.tj, .tx) and group layers, within the budgets of MapLimits.hpp. Each file is
// read as the format its text is in, whatever its name. Orthogonal, finite maps of tileset images
// only: the others are refused. Never throws; on failure the status says why, in one line, and
// the lists are empty.
TiledMap parseMapFile(const std::filesystem::path& path);
// baseFolder is the map's folder: the files the map names are looked up in `files` from there.
TiledMap parseMapText(const std::string& text, const std::filesystem::path& baseFolder,
                      const FileSource& files = diskFiles());

// The layer's name with its groups ("Dungeon/Walls"), as messages name it.
std::string layerPath(const Layer& layer);

} // namespace tiled
