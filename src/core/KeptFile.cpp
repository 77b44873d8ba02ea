#include "core/KeptFile.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Read in pieces of this size: large enough that a recording of tens of megabytes is a few
// thousand reads, small enough to sit on the stack of no one.
constexpr std::size_t chunkBytes = 64 * 1024;
// The kernel gives up on a chain of links at 40; so does the game.
constexpr int mostLinks = 40;
// A new file is readable by everyone and written by its owner, like the files the game kept
// before; a replaced one keeps the mode the player gave it.
constexpr mode_t newFileMode = 0644;

std::string errorText(int number) { return std::strerror(number); }

// Opens without waiting (a FIFO with no writer would hold the game for good) and answers why the
// file cannot be read, or "" with `info` filled.
std::string openChecked(const fs::path& path, std::uintmax_t maxBytes, int& file, struct stat& info,
                        KeptFile::Read::State& state)
{
    file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        // A file where a folder of the path should be means the file is not there either.
        state = errno == ENOENT || errno == ENOTDIR ? KeptFile::Read::State::missing : KeptFile::Read::State::refused;
        return errorText(errno);
    }
    std::string problem;
    if (::fstat(file, &info) != 0)
        problem = errorText(errno);
    else if (S_ISDIR(info.st_mode))
        problem = "it is a folder";
    else if (!S_ISREG(info.st_mode))
        problem = "it is not a regular file";
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        problem = "it is larger than " + KeptFile::sizeText(maxBytes);
    if (!problem.empty()) {
        ::close(file);
        file = -1;
        state = KeptFile::Read::State::refused;
        return problem;
    }
    // Reads from here on wait for the disk as reads of a file should.
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
    state = KeptFile::Read::State::read;
    return "";
}

// Reads up to `count` bytes, retried when a signal interrupts; -1 with errno on failure.
ssize_t readSome(int file, char* into, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::read(file, into, count);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool writeAll(int file, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(file, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Flushes a folder's entries (the rename just made) to the disk. File systems that cannot
// (some network ones) say EINVAL; the file is in place all the same.
void flushFolder(const fs::path& folder)
{
    const int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

} // namespace

namespace KeptFile {

std::string sizeText(std::uintmax_t bytes)
{
    constexpr std::uintmax_t kib = 1024;
    if (bytes >= kib * kib && bytes % (kib * kib) == 0)
        return std::to_string(bytes / (kib * kib)) + " MiB";
    if (bytes >= kib && bytes % kib == 0)
        return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

Read read(const fs::path& path, std::uintmax_t maxBytes)
{
    Read result;
    int file = -1;
    struct stat info {};
    result.problem = openChecked(path, maxBytes, file, info, result.state);
    if (file < 0)
        return result;
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> chunk(chunkBytes);
    for (;;) {
        const ssize_t got = readSome(file, chunk.data(), chunk.size());
        if (got < 0) {
            result.problem = errorText(errno);
            break;
        }
        if (got == 0)
            break;
        // A file that grew past the limit since it was looked at is refused as a large one is.
        if (result.text.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.problem = "it is larger than " + sizeText(maxBytes);
            break;
        }
        result.text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(file);
    if (!result.problem.empty()) {
        result.state = Read::State::refused;
        result.text.clear();
    }
    return result;
}

LineReader::LineReader(const fs::path& path, std::uintmax_t most, std::size_t longestLine)
    : maxBytes(most), longest(longestLine)
{
    struct stat info {};
    why = openChecked(path, maxBytes, file, info, openState);
    if (file >= 0)
        bytes = static_cast<std::uintmax_t>(info.st_size);
}

LineReader::~LineReader()
{
    if (file >= 0)
        ::close(file);
}

bool LineReader::fill()
{
    buffer.erase(0, position);
    position = 0;
    const std::size_t old = buffer.size();
    buffer.resize(old + chunkBytes);
    const ssize_t got = readSome(file, buffer.data() + old, chunkBytes);
    buffer.resize(old + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got < 0) {
        why = errorText(errno);
        return false;
    }
    consumed += static_cast<std::uintmax_t>(got);
    if (consumed > maxBytes) {
        why = "it is larger than " + sizeText(maxBytes);
        return false;
    }
    atEnd = got == 0;
    return true;
}

bool LineReader::next(std::string& line)
{
    if (file < 0 || !why.empty())
        return false;
    for (;;) {
        const std::size_t newline = buffer.find('\n', position);
        const std::size_t available = (newline == std::string::npos ? buffer.size() : newline) - position;
        if (available > longest) {
            tooLong = true;
            why = "a line is longer than " + std::to_string(longest) + " bytes";
            return false;
        }
        if (newline != std::string::npos) {
            line.assign(buffer, position, available);
            position = newline + 1;
            ended = true;
            return true;
        }
        if (atEnd) {
            if (available == 0)
                return false;
            line.assign(buffer, position, available);
            position = buffer.size();
            ended = false;
            return true;
        }
        if (!fill())
            return false;
    }
}

fs::path target(const fs::path& path)
{
    fs::path name = path;
    for (int links = 0; links < mostLinks; ++links) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return name;
        std::vector<char> text(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t length = ::readlink(name.c_str(), text.data(), text.size() - 1);
        if (length < 0)
            return name;
        const fs::path leadsTo(std::string(text.data(), static_cast<std::size_t>(length)));
        name = leadsTo.is_absolute() ? leadsTo : name.parent_path() / leadsTo;
    }
    return name;
}

Written write(const fs::path& path, const std::string& text, Existing existing)
{
    Written result;
    const fs::path file = target(path);
    const fs::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty())
        fs::create_directories(folder, error);
    if (error) {
        result.problem = error.message();
        return result;
    }

    mode_t mode = newFileMode;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (existing == Existing::keep) {
            result.problem = "it exists already";
            result.nameTaken = true;
            return result;
        }
        // Something the player put in the file's place is left there, not replaced by a file.
        if (!S_ISREG(info.st_mode)) {
            result.problem = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
            return result;
        }
        mode = info.st_mode & 07777;
    }

    // A name of its own beside the file, so that two games saving at once never share one.
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int handle = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (handle < 0) {
        result.problem = errorText(errno);
        return result;
    }
    const fs::path temporary = pattern;
    // A full disk often shows only when the data is flushed, so fsync's answer counts as much as
    // write's; without it a power cut could leave the new name on an empty file.
    bool good = ::fchmod(handle, mode) == 0 && writeAll(handle, text) && ::fsync(handle) == 0;
    int failure = good ? 0 : errno;
    if (::close(handle) != 0 && good) {
        good = false;
        failure = errno;
    }
    if (good) {
        // link() makes the name only if it is free; rename() replaces what is there in one step.
        const bool placed = existing == Existing::keep ? ::link(temporary.c_str(), file.c_str()) == 0
                                                       : ::rename(temporary.c_str(), file.c_str()) == 0;
        if (!placed) {
            good = false;
            failure = errno;
        }
    }
    if (existing == Existing::keep || !good)
        ::unlink(temporary.c_str());
    if (!good) {
        result.nameTaken = failure == EEXIST;
        result.problem = result.nameTaken ? "it exists already" : errorText(failure);
        return result;
    }
    flushFolder(folder);
    result.ok = true;
    return result;
}

std::filesystem::path dataFile(const char* xdgDataHome, const char* home, const char* name)
{
    const char* const folder = "quillmere";
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / folder / name;
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / folder / name;
    return {};
}

} // namespace KeptFile
