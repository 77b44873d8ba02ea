#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
