#pragma once

#include "core/KeptFile.hpp"

#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// How far the player has come through the levels: the names of the levels won, kept in
// $XDG_DATA_HOME/quillmere/progress (else ~/.local/share/quillmere/progress) through KeptFile.
// The file's first line is its header; each other line is "won<TAB>level". A damaged or foreign
// file is told in one line, set aside (progress.damaged) and the player starts afresh; the best
// times of the levels are the records' (Records), kept by each level's map.
class Progress {
public:
    // Far more than any campaign's levels; a larger file is refused unread.
    static constexpr std::uintmax_t largestFileBytes = std::uintmax_t{1} << 20;
    static constexpr const char* header = "# QUILLMERE progress 1: the levels won (written by the game)";

    // The file's place for these variables; empty when neither gives an absolute folder.
    static std::filesystem::path location(const char* xdgDataHome, const char* home);
    static std::filesystem::path location();
    // Reads the progress this run keeps, once, at start-up; kept() answers with it from then on. An
    // empty path keeps none.
    static void keepIn(const std::filesystem::path& path, std::ostream& console);
    // The run's progress, or null when this run keeps none.
    static Progress* kept();

    static Progress load(const std::filesystem::path& path, std::ostream& console);

    bool won(const std::string& level) const { return levelsWon.count(level) != 0; }
    const std::set<std::string>& wonLevels() const { return levelsWon; }
    // Forgets the levels not among `levels` (a campaign that has lost some since the file was
    // written); what still matches is kept.
    void keepOnly(const std::vector<std::string>& levels);
    // Notes the level won and writes the file, when it was not noted yet; a failure is told on
    // `console` and in the answer.
    KeptFile::Written markWon(const std::string& level, std::ostream& console);

private:
    KeptFile::Written save(std::ostream& console);

    std::set<std::string> levelsWon;
    std::filesystem::path file;
    // The file was damaged or foreign: it goes aside before it is written over.
    bool damaged = false;
};
