// libFuzzer entry: any bytes handed to the map reader and the checker must give a map or an
// error and a report, never a crash, a hang or a read out of bounds.
//
// An input is the map's text (JSON or XML, as the reader tells them apart), then any number of
// files it may name (external tilesets, object templates), each as a NUL byte, the file's name, a
// NUL byte and its text. The reader gets them
// from a table in memory, so the fuzzer reaches every file a map can open without touching disk.

#include "map/MapChecker.hpp"
#include "map/FileSource.hpp"
#include "map/TiledMap.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

const std::filesystem::path mapFolder = "/fuzz";

class MemoryFiles : public tiled::FileSource {
public:
    void add(const std::string& name, std::string text) { files[key(mapFolder / name)] = std::move(text); }

    tiled::FileRead read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) const override
    {
        const auto found = files.find(key(path));
        if (found == files.end())
            return tiled::FileRead::NotFound;
        if (found->second.size() > maxBytes)
            return tiled::FileRead::TooLarge;
        text = found->second;
        return tiled::FileRead::OK;
    }

private:
    static std::string key(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

    std::map<std::string, std::string> files;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t end = input.find('\0');
    const std::string mapText = input.substr(0, end);
    MemoryFiles files;
    while (end != std::string::npos) {
        const std::size_t nameEnd = input.find('\0', end + 1);
        if (nameEnd == std::string::npos)
            break;
        const std::size_t textEnd = input.find('\0', nameEnd + 1);
        files.add(input.substr(end + 1, nameEnd - end - 1), input.substr(nameEnd + 1, textEnd - nameEnd - 1));
        end = textEnd;
    }

    const tiled::TiledMap map = tiled::parseMapText(mapText, mapFolder, files);
    if (map.status != tiled::ParseStatus::OK) {
        if (map.error.empty() || map.error.find('\n') != std::string::npos)
            __builtin_trap(); // every refusal is one line
        return 0;
    }
    // Everything the loader reads must be consistent for a map reported as readable.
    for (const auto& layer : map.layers)
        if (layer.type == "tilelayer" &&
            layer.data.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
            __builtin_trap();
    const auto problems = MapChecker(map, mapFolder / "map.tmj", mapFolder).run();
    if (problems.size() > 1000)
        __builtin_trap(); // the report stays short whatever the map holds
    return 0;
}
