// libFuzzer entry: any bytes handed to the map reader must give a map or an error, never a
// crash, a hang or a read out of bounds.

#include "level/tiled/TiledMap.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tiled::TiledMap map = tiled::parseMapText(text, "/nonexistent");
    if (map.status == tiled::ParseStatus::OK) {
        // Everything the loader reads must be consistent for a map reported as readable.
        for (const auto& layer : map.layers) {
            if (layer.type == "tilelayer" &&
                layer.data.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
                __builtin_trap();
            for (const auto& object : layer.objects)
                for (const auto& property : object.properties.list)
                    (void)property.name.size();
        }
    }
    return 0;
}
