#pragma once

#include "level/tiled/TiledProperties.hpp"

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
};

struct Tileset {
    int firstId = 0;
    std::string name;
    // Relative to the map's folder with '/' separators; for an external tileset its own folder is
    // folded in, so joining this to the map's folder always names the image.
    std::string image;
    // The external tileset file (.tsj) relative to the map's folder; empty when embedded.
    std::string source;
    int imageWidth = 0;
    int imageHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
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
};

enum class ParseStatus { OK, FileNotFound, ParseError, MissingField, WrongType, InvalidValue, Unsupported };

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
};

// Reads a Tiled JSON map (.tmj/.json) with embedded or external (.tsj) tilesets. Never throws;
// on failure the status says why and the lists are empty.
TiledMap parseMapFile(const std::filesystem::path& path);
TiledMap parseMapText(const std::string& text, const std::filesystem::path& baseFolder);

} // namespace tiled
