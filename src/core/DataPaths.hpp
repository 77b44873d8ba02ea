#pragma once

#include <filesystem>
#include <string>

// Where asset names are opened from: the folder that holds "Assets", set once at start-up (see
// the program's DataSearch), then every asset name ("Assets\Textures\start.png") is opened from
// there, whatever the working directory.
class DataPaths {
public:
    // The folder asset names are opened from; empty (the default) means the working directory.
    static void setRoot(const std::filesystem::path& folder);
    static const std::filesystem::path& root();
    // An asset name in the file system's own form, under the root unless it is absolute.
    static std::string locate(const std::string& assetName);

    static constexpr const char* assetFolder = "Assets";
};
