#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Every file the game keeps for the player (settings, best times, progress) and every file it is
// handed to read (a recording) goes through here. Reading never waits on a FIFO and never runs
// away on a device or a huge file; writing leaves the old file or the new one, whole, even after
// a crash or a power cut, and says whether it worked.
namespace KeptFile {

// What reading a file came to.
struct Read {
    enum class State { read, missing, refused };
    State state = State::missing;
    std::string text;
    // Why the file was refused, in words for a message ("it is not a regular file").
    std::string problem;

    bool ok() const { return state == State::read; }
};

// Reads a regular file (a symbolic link to one is followed) of at most `maxBytes`; anything else
// (a folder, a FIFO, a device, a larger file) is refused without a byte of it read.
Read read(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The same checks, then the file one line at a time, for files too large to hold whole.
class LineReader {
public:
    LineReader(const std::filesystem::path& path, std::uintmax_t maxBytes, std::size_t longestLine);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    Read::State state() const { return openState; }
    const std::string& problem() const { return why; }
    // The file's size as it was opened.
    std::uintmax_t size() const { return bytes; }

    // The next line without its '\n'; false at the end of the file, or when the file fails or a
    // line is longer than `longestLine` (problem() then says why). A last line without a '\n' is
    // given too, and lineEnded() tells it apart.
    bool next(std::string& line);
    bool lineEnded() const { return ended; }
    // Whether the reading stopped on a line longer than `longestLine`.
    bool lineTooLong() const { return tooLong; }

private:
    bool fill();

    int file = -1;
    Read::State openState = Read::State::missing;
    std::string why;
    std::uintmax_t bytes = 0;
    std::uintmax_t maxBytes = 0;
    std::uintmax_t consumed = 0;
    std::size_t longest = 0;
    std::string buffer;
    std::size_t position = 0;
    bool atEnd = false;
    bool ended = false;
    bool tooLong = false;
};

// What writing a file came to: whether the file now holds the text, and if not, why.
struct Written {
    bool ok = false;
    std::string problem;
    // With Existing::keep: a file was there already, and is left as it is.
    bool nameTaken = false;
};

enum class Existing { replace, keep };

// Writes `text` as the whole of the file `path` names (through its symbolic links: the file a
// link leads to is the one replaced, and the link stays): into a new file beside it, flushed to the
// disk, renamed over the old one, and the folder flushed so that the new name lasts. With
// Existing::keep a file already there is left as it is (and the answer says so).
Written write(const std::filesystem::path& path, const std::string& text, Existing existing = Existing::replace);

// The file a name stands for once its symbolic links are followed (to a file that need not exist).
std::filesystem::path target(const std::filesystem::path& path);

// Where the game keeps its file `name` for the player: $XDG_DATA_HOME/quillmere/name, else
// ~/.local/share/quillmere/name; a variable that is not an absolute folder counts as unset, and
// the answer is empty when neither gives one.
std::filesystem::path dataFile(const char* xdgDataHome, const char* home, const char* name);

// A size for a message: "64 KiB", "32 MiB".
std::string sizeText(std::uintmax_t bytes);

} // namespace KeptFile
