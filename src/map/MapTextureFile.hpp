#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A file name as a map writes it, in the file system's form: maps made on Windows write
// "Assets\Textures\boss.png", and the game opens them with '/' as well.
std::filesystem::path mapFileName(std::string name);

// Where a texture a map names is read from ("Assets\Textures\player.png", or a designer's own
// "hero.png"), one rule for the game, its live reload and the map checker: beside the map first,
// as Tiled resolves the name, then under the game's data folder. An empty data folder stands for
// the working directory.

// The places looked at, in order, each once (an absolute name is one place).
std::vector<std::filesystem::path> mapTexturePlaces(const std::string& name, const std::filesystem::path& mapFolder,
                                                    const std::filesystem::path& dataFolder);

// The first place that holds a file; when none does, the last, under the data folder.
std::filesystem::path mapTextureFile(const std::string& name, const std::filesystem::path& mapFolder,
                                     const std::filesystem::path& dataFolder);

// The same rule for a tileset's picture, whose name the map gives from its own folder
// ("Textures/tiles.png"): beside the map first, then from the folder of the game's own map
// (Assets under the data folder), so that a map copied elsewhere with only its templates still
// finds the shipped tiles.
std::vector<std::filesystem::path> mapTilesetPlaces(const std::string& image, const std::filesystem::path& mapFolder,
                                                    const std::filesystem::path& dataFolder);
std::filesystem::path mapTilesetFile(const std::string& image, const std::filesystem::path& mapFolder,
                                     const std::filesystem::path& dataFolder);
