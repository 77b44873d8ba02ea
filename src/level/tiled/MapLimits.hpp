#pragma once

#include <cstddef>

// What one map may ask of the reader, and so of the game and the checker. Maps are files people
// download and share: each limit turns a file that would take minutes or gigabytes into one line
// naming the limit and the file. Together they keep any map, whatever its size or content, within
// about 512 MB and a few seconds; each is far above what a hand-made level needs (the shipped one
// is a 57 KB file of 160 x 40 tiles, 5 layers and 59 objects).
namespace tiled::limits {

// Bytes of one map, tileset or template file, checked before it is read. 8 MiB holds a
// 1000 x 1000 layer written as CSV; nlohmann spends up to ~40 bytes of memory per byte of JSON.
constexpr std::size_t maxFileBytes = 8u << 20;
// Bytes of the map and every file it names, together: a map naming 256 large tilesets is read once.
constexpr std::size_t maxLoadBytes = 32u << 20;
// JSON values (numbers, strings, arrays, objects) across the map and its files: each costs the
// parser 16 to 100 bytes, so this keeps a file of empty objects or nested arrays near 200 MB.
constexpr long long maxJsonValues = 2'000'000;
// Tile cells across all tile layers (4 bytes each while read; a sprite each once the game
// builds them): 4 Mi cells are four layers of 1024 x 1024, room for a 1000 x 1000 level.
constexpr long long maxTotalCells = 1LL << 22;
constexpr std::size_t maxLayers = 1000;     // group layers and the layers in them included
constexpr std::size_t maxTilesets = 256;    // the game loads one texture for each
constexpr std::size_t maxObjects = 10'000;  // across all object layers; each becomes a game object
constexpr std::size_t maxProperties = 100'000; // custom properties of the map's layers, objects and tilesets together
constexpr std::size_t maxTemplates = 256;   // distinct template files
constexpr int maxGroupDepth = 32;           // group layers inside group layers

} // namespace tiled::limits
