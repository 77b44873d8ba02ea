#pragma once

#include "core/KeptFile.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>

// The player's best times, one per map and difficulty, kept in
// $XDG_DATA_HOME/quillmere/records (else ~/.local/share/quillmere/records). Each line of the file
// is "seconds<TAB>difficulty<TAB>map"; lines starting with # are comments.
class Records {
public:
    // Far more than any player's maps and difficulties; a larger file is refused unread.
    static constexpr std::uintmax_t largestFileBytes = std::uintmax_t{64} << 20;

    // The file's place for these variables; empty when neither gives an absolute folder.
    static std::filesystem::path location(const char* xdgDataHome, const char* home);
    static std::filesystem::path location();
    // Reads the best times this run keeps, once, at start-up (told on `console` as load() tells);
    // kept() answers with them from then on. An empty path keeps none.
    static void keepIn(const std::filesystem::path& path, std::ostream& console);
    // The run's best times, or null when this run keeps none.
    static Records* kept();

    // Reads the file; a missing one is empty. Damaged lines are skipped, told on `console` in one
    // line, and the whole file is set aside (records.damaged) before it is first written again. A
    // file that cannot be read (not a regular file, too large) is told and is never written over.
    static Records load(const std::filesystem::path& path, std::ostream& console);

    std::optional<double> best(const std::string& map, const std::string& difficulty) const;
    // Keeps `seconds` in memory if it beats the best so far (or there is none); answers whether it did.
    bool offer(const std::string& map, const std::string& difficulty, double seconds);
    // Writes every record to the file it was read from, through KeptFile (merging first what
    // another run wrote there meanwhile); a failure is told on `console` and in the answer.
    KeptFile::Written save(std::ostream& console);

    // A time offered and, when it is a new best, written. A time the file could not take is not
    // held as the best either: `problem` then says why it is not kept.
    struct Kept {
        bool newBest = false; // a new best, and in the file
        std::optional<double> before;
        std::string problem;
    };
    Kept keep(const std::string& map, const std::string& difficulty, double seconds, std::ostream& console);

    // Why the file's times are unknown (it could not be read), or "" when they are known.
    const std::string& unreadable() const { return refusal; }
    std::size_t size() const { return times.size(); }

private:
    // What the file was when it was read, to see whether another run has written it since.
    struct Stamp {
        bool exists = false;
        std::uintmax_t device = 0;
        std::uintmax_t inode = 0;
        std::uintmax_t bytes = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp stampOf(const std::filesystem::path& path);
    void readFrom(const std::filesystem::path& path, std::ostream& console);
    std::string setAside(std::ostream& console);

    std::map<std::pair<std::string, std::string>, double> times;
    std::filesystem::path file;
    std::string refusal;
    bool damaged = false;
    Stamp stamp;
};
