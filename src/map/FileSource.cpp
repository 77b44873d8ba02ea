/*
 * Supplies the disk-backed FileSource as one shared DiskFiles instance. It checks that a path is a
 * regular file within the size limit, then reads it in 64 KiB chunks, answering NotFound, TooLarge
 * or OK.
 */
#include "map/FileSource.hpp"

#include <array>
#include <fstream>
#include <system_error>

namespace tiled {

namespace {

constexpr std::size_t readChunkBytes = 64 * 1024;

class DiskFiles : public FileSource {
public:
    FileRead read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) const override
    {
        std::error_code code;
        if (!std::filesystem::is_regular_file(path, code))
            return FileRead::NotFound;
        const std::uintmax_t size = std::filesystem::file_size(path, code);
        if (code)
            return FileRead::NotFound;
        if (size > maxBytes)
            return FileRead::TooLarge;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return FileRead::NotFound;
        // Read in chunks up to the limit, whatever the size said: the file may change meanwhile.
        text.clear();
        text.reserve(static_cast<std::size_t>(size));
        std::array<char, readChunkBytes> chunk;
        // read fails on the last short chunk, but gcount still counts its bytes, so the loop ends
        // only on a read that yields nothing; the limit is checked after every chunk.
        while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
            text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
            if (text.size() > maxBytes) {
                text.clear();
                return FileRead::TooLarge;
            }
        }
        return FileRead::OK;
    }
};

} // namespace

const FileSource& diskFiles()
{
    static const DiskFiles files;
    return files;
}

} // namespace tiled
