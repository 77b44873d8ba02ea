#include "map/TiledMap.hpp"

#include "map/MapLimits.hpp"
#include "map/MapReading.hpp"

namespace tiled {

namespace {

TiledMap failedMap(ParseStatus status, std::string message)
{
    TiledMap map;
    map.status = status;
    map.error = std::move(message);
    return map;
}

} // namespace

std::string layerPath(const Layer& layer) { return layer.group.empty() ? layer.name : layer.group + "/" + layer.name; }

TiledMap parseMapText(const std::string& text, const std::filesystem::path& baseFolder, const FileSource& files)
{
    using namespace reading;
    try {
        if (text.size() > limits::maxFileBytes)
            fail(ParseStatus::OverLimit, tooLargeFile("the map file"));
        Load load{files, baseFolder};
        spendBytes(load, text.size(), "the map file");
        return isXmlText(text) ? readXmlMap(text, load) : readJsonMap(text, load);
    } catch (const MapFailure& failure) {
        return failedMap(failure.status, failure.message);
    } catch (const std::bad_alloc&) {
        return failedMap(ParseStatus::OverLimit, "the machine ran out of memory reading the map");
    } catch (const std::exception&) {
        // Nothing above should let one through; a map must never take the game down.
        return failedMap(ParseStatus::ParseError, "the map could not be read");
    }
}

TiledMap parseMapFile(const std::filesystem::path& path)
{
    std::string text;
    switch (diskFiles().read(path, limits::maxFileBytes, text)) {
    case FileRead::NotFound:
        return failedMap(ParseStatus::FileNotFound, "file not found");
    case FileRead::TooLarge:
        return failedMap(ParseStatus::OverLimit, reading::tooLargeFile("the map file"));
    case FileRead::OK:
        break;
    }
    return parseMapText(text, path.parent_path());
}

} // namespace tiled
