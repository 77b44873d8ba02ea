#include "map/MapTextureFile.hpp"

#include <algorithm>
#include <system_error>

namespace {

// The folder under the data folder that holds the game's own map, as DataPaths names it.
const char* const shippedMapFolder = "Assets";

} // namespace

// Written out here rather than taken from the asset store, so that the map checker (and its
// fuzzer) need nothing but the map library.
std::filesystem::path mapFileName(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<std::filesystem::path> mapTexturePlaces(const std::string& name, const std::filesystem::path& mapFolder,
                                                    const std::filesystem::path& dataFolder)
{
    const std::filesystem::path file = mapFileName(name);
    std::vector<std::filesystem::path> places = {mapFolder / file};
    const std::filesystem::path fromData = dataFolder.empty() ? file : dataFolder / file;
    if (fromData != places.front())
        places.push_back(fromData);
    return places;
}

std::filesystem::path mapTextureFile(const std::string& name, const std::filesystem::path& mapFolder,
                                     const std::filesystem::path& dataFolder)
{
    const std::vector<std::filesystem::path> places = mapTexturePlaces(name, mapFolder, dataFolder);
    for (const auto& place : places) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(place, ignored))
            return place;
    }
    return places.back();
}

std::vector<std::filesystem::path> mapTilesetPlaces(const std::string& image, const std::filesystem::path& mapFolder,
                                                    const std::filesystem::path& dataFolder)
{
    return mapTexturePlaces(image, mapFolder, dataFolder / shippedMapFolder);
}

std::filesystem::path mapTilesetFile(const std::string& image, const std::filesystem::path& mapFolder,
                                     const std::filesystem::path& dataFolder)
{
    return mapTextureFile(image, mapFolder, dataFolder / shippedMapFolder);
}
