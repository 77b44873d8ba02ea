#pragma once

#include <cstddef>

// What one map may ask of the reader, and so of the game and the checker. Maps are files people
// download and share: each limit turns a file that would take minutes or gigabytes into one line
// naming the limit and the file. Together they keep any map, whatever its size or content, within
// about 512 MB and a few seconds; each is far above what a hand-made level needs (the shipped one
// is a 57 KB file of 160 x 40 tiles, 5 layers and 59 objects).
namespace tiled::limits {

// Tiled's plainest format (a tile layer as a JSON array, "CSV" in its menus) writes a cell as its
// id and ", ": at most ten digits (an id with its flip flags) and two bytes. An object with its
// own fields, indented as Tiled indents it, takes about 300 bytes, a custom property about 130.
constexpr std::size_t csvBytesPerCell = 12;
constexpr std::size_t bytesPerObject = 512;
constexpr std::size_t bytesPerProperty = 160;
// Tile cells across all tile layers (4 bytes each while read; a sprite each once the game
// builds them): 4 Mi cells are four layers of 1024 x 1024, room for a 1000 x 1000 level.
constexpr long long maxTotalCells = 1LL << 22;
constexpr std::size_t maxObjects = 10'000;     // across all object layers; each becomes a game object
constexpr std::size_t maxProperties = 100'000; // custom properties of the map's layers, objects and tilesets together
// Bytes of one map, tileset or template file, checked before it is read: whatever a map within
// the cell, object and property limits takes in the plainest format, about 68 MiB, so that such a
// map loads whichever layer format it was saved in.
constexpr std::size_t maxFileBytes = static_cast<std::size_t>(maxTotalCells) * csvBytesPerCell +
                                     maxObjects * bytesPerObject + maxProperties * bytesPerProperty;
// Bytes of the map and every file it names, together: a map naming 256 large tilesets is read once.
constexpr std::size_t maxLoadBytes = maxFileBytes + (32u << 20);
// What the parsers may spend on the map and its files together, estimated from their text before
// parsing. JSON: each value takes 16 bytes and about as much again of its array's spare room; a
// string, an object, an object's key and an array each take an allocation of their own besides.
// XML (pugixml): the text is copied once, an element takes 64 bytes and the text beside it as
// much again, an attribute 40. A map within the limits above, in any format, stays under it (its
// cells as JSON numbers take half; Tiled's oldest XML layout, an element per cell, is the one that
// can exceed it, past a million cells).
constexpr long long maxParseBytes = 256LL << 20;
constexpr long long parseBytesPerValue = 32;
constexpr long long parseBytesPerString = 48;
constexpr long long parseBytesPerKey = 48;
constexpr long long parseBytesPerObject = 64;
constexpr long long parseBytesPerArray = 24;
constexpr long long parseBytesPerElement = 128;
constexpr long long parseBytesPerAttribute = 48;
constexpr std::size_t maxLayers = 1000;   // group layers and the layers in them included
constexpr std::size_t maxTilesets = 256;  // the game loads one texture for each
constexpr std::size_t maxTemplates = 256; // distinct template files
constexpr int maxGroupDepth = 32;         // group layers inside group layers

// Characters, by the "ObjectGroup" of their objects. Every spawner brings two skeletons that
// search a path every frame; every boss watches every player.
constexpr std::size_t maxPlayers = 8; // one per gamepad SFML can tell apart
constexpr std::size_t maxBosses = 16;
constexpr std::size_t maxSpawners = 64; // 128 skeletons: a frame's update stays near a millisecond
// Spawners times the cells of the navigation grid: each spawner and each of its skeletons' path
// finders keeps the grid's walls and cells (about 32 bytes a cell for a spawner and its two
// skeletons), so this keeps path finding within 256 MiB: 64 spawners on a 200 x 640 map, 8 on
// 1024 x 1024.
constexpr long long maxSpawnerCells = 1LL << 23;

} // namespace tiled::limits
