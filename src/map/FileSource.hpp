#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tiled {

enum class FileRead { OK, NotFound, TooLarge };

// Where the map reader gets the files a map names (external tilesets, object templates): the disk
// for the game and the checker, a table in memory for the fuzzer.
class FileSource {
public:
    virtual ~FileSource() = default;
    // Fills `text` with the whole file; a file of more than maxBytes is TooLarge and not read.
    virtual FileRead read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) const = 0;
};

// Regular files on disk. Never throws: a name too long, a symlink loop or a folder reads as NotFound.
const FileSource& diskFiles();

} // namespace tiled
