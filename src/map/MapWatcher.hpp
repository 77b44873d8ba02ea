#pragma once

#include "map/TiledMap.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Watches a level's map and every file it depends on (external tilesets, tileset pictures, object
// templates, the characters' sprite sheets) while the level runs, for designers who edit the map in Tiled.
// A change that leaves the map clean by the map checker hands back the new map to build; a map
// with problems prints them and is not handed back, so the last good level keeps running.
// Files are polled by time and size every pollSeconds of frame time; a change is acted on once
// the files have stayed the same for one more poll, so a save caught halfway is never read.
class MapWatcher {
public:
    static constexpr float pollSeconds = 0.25f;

    // textureRoot is the folder the characters' "Assets\..." texture paths start from. `loaded`
    // is the map the running level was built from; its problems, if any, are printed now.
    MapWatcher(std::filesystem::path mapPath, std::filesystem::path textureRoot, const tiled::TiledMap& loaded);

    // Called every frame with its duration; the map to rebuild the level from, when there is one.
    std::optional<tiled::TiledMap> update(float dt);

    // The files a map depends on, the map itself first; files that do not exist are included,
    // so that their appearance is noticed.
    static std::vector<std::filesystem::path> dependencies(const tiled::TiledMap& map,
                                                           const std::filesystem::path& mapPath,
                                                           const std::filesystem::path& textureRoot);

    const std::vector<std::filesystem::path>& watchedFiles() const { return files; }
    // The problems of the map on disk, as last printed; empty while it is clean.
    const std::vector<std::string>& problems() const { return shownProblems; }

private:
    struct FileState {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified{};
        std::uint64_t contentHash = 0;
        bool operator==(const FileState& other) const;
    };

    void watch(const tiled::TiledMap& map);
    std::vector<FileState> look() const;
    // Whether what a poll sees differs from what the files held when last read.
    bool contentChanged(std::vector<FileState>& seen) const;
    std::vector<std::string> problemsOf(const tiled::TiledMap& map) const;
    void printProblems(const std::vector<std::string>& problems, bool always);

    std::filesystem::path mapPath;
    std::filesystem::path textureRoot;
    std::vector<std::filesystem::path> files;
    std::vector<FileState> accepted; // the files as the last attempt read them
    std::vector<FileState> settling; // a change seen by the last poll, waiting for a quiet poll
    bool waiting = false;
    bool broken = false; // the map on disk has problems; it is checked again at every poll
    std::vector<std::string> shownProblems;
    float sincePoll = 0.f;
};
