#pragma once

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
    // The file's place for these variables; empty when neither gives an absolute folder.
    static std::filesystem::path location(const char* xdgDataHome, const char* home);
    static std::filesystem::path location();
    // The file the game keeps its best times in this run; empty (the default) keeps none.
    static void keepIn(const std::filesystem::path& path);
    static const std::filesystem::path& kept();

    // Reads the file; a missing one is empty. A damaged file is told on `console` in one line and
    // the records start afresh (the next save replaces it).
    static Records load(const std::filesystem::path& path, std::ostream& console);
    // Writes every record through a new file renamed over the old one; a failure is told on
    // `console`.
    bool save(const std::filesystem::path& path, std::ostream& console) const;

    std::optional<double> best(const std::string& map, const std::string& difficulty) const;
    // Keeps `seconds` if it beats the best so far (or there is none); answers whether it did.
    bool offer(const std::string& map, const std::string& difficulty, double seconds);

private:
    std::map<std::pair<std::string, std::string>, double> times;
};
