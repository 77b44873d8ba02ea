/*
 * Keeps the names of the levels won and the file they live in. keepIn loads the progress once into
 * one KeptProgress held through Locator, and kept() hands out a pointer to it from then on. load
 * reads the file through KeptFile and parse, and marks a damaged or foreign one so that save first
 * copies it aside under the ".damaged" name. markWon adds a level to the set and rewrites the
 * whole file through save.
 */
#include "core/Progress.hpp"
#include "core/Locator.hpp"

#include "core/PrintableText.hpp"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const char* const fileName = "progress";
const char* const asideSuffix = ".damaged";
// The tab is part of the tag, so "won" with no tab, or "won" and a tab with no name after it, is a
// damaged line.
const std::string_view wonTag = "won\t";

struct KeptProgress {
    bool keeping = false;
    Progress progress;
};

KeptProgress& keptProgress() { return Locator::get<KeptProgress>(); }

// The path may hold any bytes, so it goes through printableText before it reaches the console.
std::string named(const fs::path& path) { return "Progress file " + printableText(path.string()); }

// The levels of a good file; false for a damaged or foreign one, with the reason.
bool parse(std::string_view text, std::set<std::string>& levels, std::string& why)
{
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // find gives npos on the last line when it has no line break, and min turns that into
        // text.size(). For "h\nwon\ta" the lines are "h" and "won\ta", and start then passes the
        // end, which stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // A file saved with CRLF line ends reads the same as one with plain line breaks.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the first line is held to the header; a file holding just the header is good and
        // holds no levels.
        if (number == 1) {
            if (line != Progress::header) {
                why = "it is not a progress file of this game";
                return false;
            }
            continue;
        }
        if (line.empty())
            continue;
        if (line.substr(0, wonTag.size()) != wonTag || line.size() == wonTag.size()) {
            why = "line " + std::to_string(number) + " is damaged";
            return false;
        }
        // The set drops a level named twice, so repeated lines do no harm.
        levels.emplace(line.substr(wonTag.size()));
    }
    // Any text that is not empty passes through the loop at least once, so 0 here means a file of
    // no bytes.
    if (number == 0) {
        why = "it is empty";
        return false;
    }
    return true;
}

} // namespace

fs::path Progress::location(const char* xdgDataHome, const char* home)
{
    return KeptFile::dataFile(xdgDataHome, home, fileName);
}

fs::path Progress::location() { return location(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

void Progress::keepIn(const fs::path& path, std::ostream& console)
{
    KeptProgress& kept = keptProgress();
    kept.keeping = !path.empty();
    // An empty path leaves kept() answering null, and the Progress stored is an empty one that
    // nothing writes.
    kept.progress = path.empty() ? Progress() : load(path, console);
}

Progress* Progress::kept()
{
    KeptProgress& kept = keptProgress();
    return kept.keeping ? &kept.progress : nullptr;
}

Progress Progress::load(const fs::path& path, std::ostream& console)
{
    Progress progress;
    progress.file = path;
    const KeptFile::Read read = KeptFile::read(path, largestFileBytes);
    // A missing file is not an error: the progress starts empty but keeps the path, so the first
    // level won creates the file.
    if (read.state == KeptFile::Read::State::missing)
        return progress;
    // When the read failed, `why` is the read's problem; when parse fails, it replaces it with its
    // own reason.
    std::string why = read.problem;
    if (read.ok() && parse(read.text, progress.levelsWon, why))
        return progress;
    // parse may have added levels before it reached the bad line, so they are dropped here.
    progress.levelsWon.clear();
    // Only a file that was read but is bad is set aside later; a file that could not be read loses
    // its path below, so save refuses and never touches it.
    progress.damaged = read.ok();
    console << named(path) << " cannot be used (" << printableText(why) << "); the levels start afresh"
            << (read.ok() ? ", and the file is set aside as " + printableText(path.filename().string()) + asideSuffix
                          : std::string())
            << std::endl;
    if (!read.ok())
        progress.file.clear();
    return progress;
}

void Progress::keepOnly(const std::vector<std::string>& levels)
{
    // erase returns the next element, so the iterator only moves on by hand when the level is
    // kept.
    for (auto level = levelsWon.begin(); level != levelsWon.end();)
        if (std::find(levels.begin(), levels.end(), *level) == levels.end())
            level = levelsWon.erase(level);
        else
            ++level;
}

KeptFile::Written Progress::markWon(const std::string& level, std::ostream& console)
{
    KeptFile::Written written;
    written.ok = true;
    // An empty name or one holding a line break could not be read back as one line. A level
    // already won answers ok without writing.
    if (level.empty() || level.find('\n') != std::string::npos || !levelsWon.insert(level).second)
        return written;
    return save(console);
}

KeptFile::Written Progress::save(std::ostream& console)
{
    KeptFile::Written written;
    if (file.empty()) {
        written.problem = "no progress file";
        return written;
    }
    if (damaged) {
        const KeptFile::Read old = KeptFile::read(KeptFile::target(file), largestFileBytes);
        // When the old file cannot be read any more, there is nothing to copy aside, and it is
        // written over.
        if (old.ok()) {
            const fs::path aside = KeptFile::target(file).string() + asideSuffix;
            const KeptFile::Written set = KeptFile::write(aside, old.text);
            if (!set.ok) {
                // The damaged file is the player's only copy of what it held: it is not written over.
                written.problem = "the damaged file cannot be set aside (" + set.problem + ")";
                console << named(file) << ": " << written.problem << "; the level won is not kept" << std::endl;
                return written;
            }
        }
        // Cleared so that the next save does not copy the good file this save writes as if it were
        // damaged.
        damaged = false;
    }
    // The whole file is written anew each time, from the header and the set in its sorted order.
    std::string text = std::string(header) + '\n';
    for (const std::string& level : levelsWon)
        text += std::string(wonTag) + level + '\n';
    written = KeptFile::write(file, text);
    if (!written.ok)
        console << named(file) << " cannot be written (" << written.problem << "); the level won is not kept"
                << std::endl;
    return written;
}
