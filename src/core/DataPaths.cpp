/*
 * Keeps the data root in a DataRoot record from the Locator; locate turns an asset name into
 * native form and joins it under that root.
 */
#include "core/DataPaths.hpp"
#include "core/Locator.hpp"

#include "core/AssetManager.hpp"

#include <system_error>

namespace fs = std::filesystem;

namespace {

struct DataRoot {
    fs::path folder;
};

fs::path& rootFolder() { return Locator::get<DataRoot>().folder; }

} // namespace

void DataPaths::setRoot(const fs::path& folder) { rootFolder() = folder; }

const fs::path& DataPaths::root() { return rootFolder(); }

std::string DataPaths::locate(const std::string& assetName)
{
    const fs::path native = toNativePath(assetName);
    // Without a root, or for an absolute name, the native form is returned unchanged.
    if (rootFolder().empty() || native.is_absolute())
        return native.string();
    return (rootFolder() / native).string();
}
