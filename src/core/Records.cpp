/*
 * Keeps the best time for each map and difficulty in a map sorted by that pair, read from and
 * rewritten to the records file through KeptFile. keepIn loads one Records, held through Locator,
 * that kept() hands out. readFrom notes the file's stat stamp before reading; save compares it,
 * rereads and merges the file when it has changed, copies a damaged file aside under a free name,
 * then writes every time. keep offers a time, saves it, and undoes the change in memory when the
 * write fails. While the file cannot be read, keep and save write nothing.
 */
#include "core/Records.hpp"
#include "core/Locator.hpp"

#include "core/PrintableText.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const char* const fileName = "records";
const char* const header = "# QUILLMERE best times: seconds, difficulty, map (written by the game)\n";
// Set-aside copies are named "records.damaged", then "records.damaged.2" and so on, up to ".99".
const char* const asideSuffix = ".damaged";
// Damaged files set aside one after another keep their own names up to this many.
constexpr int mostAsideFiles = 99;
// How much of a damaged line the console line quotes.
constexpr std::size_t quotedChars = 60;

// Named once by the program at start-up, read once then.
struct KeptRecords {
    bool keeping = false;
    Records records;
};

KeptRecords& keptRecords() { return Locator::get<KeptRecords>(); }

std::string named(const fs::path& path) { return "Records file " + printableText(path.string()); }

std::string quotedLine(std::string_view line)
{
    // The cut counts bytes: a 70-byte line shows its first 60, escaped, then "...". A cut inside a
    // UTF-8 letter shows that letter escaped.
    const bool cut = line.size() > quotedChars;
    return "\"" + printableText(line.substr(0, quotedChars)) + (cut ? "...\"" : "\"");
}

// One line's seconds, difficulty and map, when the line holds a good record.
bool parseLine(std::string_view line, double& seconds, std::string_view& difficulty, std::string_view& map)
{
    const std::size_t firstTab = line.find('\t');
    // A tab at the start would leave the seconds empty.
    if (firstTab == std::string_view::npos || firstTab == 0)
        return false;
    const std::size_t secondTab = line.find('\t', firstTab + 1);
    // The map after the second tab must not be empty, but the difficulty may be: "12.5\t\tcave"
    // gives difficulty "" and map "cave". The map takes the rest of the line, tabs included.
    if (secondTab == std::string_view::npos || secondTab + 1 >= line.size())
        return false;
    // The number must fill its whole field ("12.5s" fails), and an infinite, NaN, zero or negative
    // time is refused.
    const auto parsed = std::from_chars(line.data(), line.data() + firstTab, seconds);
    if (parsed.ec != std::errc() || parsed.ptr != line.data() + firstTab || !std::isfinite(seconds) || seconds <= 0.0)
        return false;
    difficulty = line.substr(firstTab + 1, secondTab - firstTab - 1);
    map = line.substr(secondTab + 1);
    return true;
}

} // namespace

fs::path Records::location(const char* xdgDataHome, const char* home)
{
    return KeptFile::dataFile(xdgDataHome, home, fileName);
}

fs::path Records::location() { return location(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

void Records::keepIn(const fs::path& path, std::ostream& console)
{
    KeptRecords& kept = keptRecords();
    kept.keeping = !path.empty();
    kept.records = path.empty() ? Records() : load(path, console);
}

Records* Records::kept()
{
    KeptRecords& kept = keptRecords();
    return kept.keeping ? &kept.records : nullptr;
}

bool Records::Stamp::operator==(const Stamp& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && bytes == other.bytes &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

Records::Stamp Records::stampOf(const fs::path& path)
{
    Stamp stamp;
    struct stat info {};
    // When stat fails the stamp says the file does not exist, so two stamps of a missing file
    // compare equal.
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    constexpr std::int64_t nanosecondsPerSecond = 1000000000;
    stamp.exists = true;
    stamp.device = static_cast<std::uintmax_t>(info.st_dev);
    stamp.inode = static_cast<std::uintmax_t>(info.st_ino);
    stamp.bytes = static_cast<std::uintmax_t>(info.st_size);
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * nanosecondsPerSecond + info.st_mtim.tv_nsec;
    return stamp;
}

Records Records::load(const fs::path& path, std::ostream& console)
{
    Records records;
    records.readFrom(path, console);
    return records;
}

void Records::readFrom(const fs::path& path, std::ostream& console)
{
    file = path;
    // No path: nothing is read and the times stay empty.
    if (path.empty())
        return;
    // Stamped before the read: a write that lands between the two is merged at the next save.
    stamp = stampOf(path);
    const KeptFile::Read read = KeptFile::read(path, largestFileBytes);
    if (read.state == KeptFile::Read::State::missing)
        return;
    if (!read.ok()) {
        // Once `refusal` is set, keep and save refuse to write, so a file that cannot be read is
        // left as it is.
        refusal = read.problem;
        console << named(path) << " cannot be read (" << refusal
                << "); it is left as it is, and no best time is kept this run" << std::endl;
        return;
    }
    const std::string_view text = read.text;
    std::size_t badLines = 0;
    std::size_t firstBad = 0;
    std::string_view firstBadText;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The header is a # line, so it is skipped with the comments and the blank lines.
        if (line.empty() || line.front() == '#')
            continue;
        double seconds = 0.0;
        std::string_view difficulty;
        std::string_view map;
        if (parseLine(line, seconds, difficulty, map)) {
            // Map first: the times sort by map, then difficulty.
            std::pair<std::string, std::string> key(map, difficulty);
            // The game writes its lines in order: each then goes at the end, without a search.
            if (times.empty() || times.rbegin()->first < key)
                times.emplace_hint(times.end(), std::move(key), seconds);
            else
                offer(key.first, key.second, seconds); // a repeated map keeps its best line
            continue;
        }
        // Every bad line is counted, but only the first is quoted.
        if (badLines++ == 0) {
            firstBad = number;
            firstBadText = line;
        }
    }
    if (badLines == 0)
        return;
    // The good lines are already in `times`; `damaged` makes save copy the file aside before
    // replacing it.
    damaged = true;
    console << named(path) << ": " << badLines << " damaged line(s) skipped (the first is line " << firstBad << ", "
            << quotedLine(firstBadText) << "); the other best times are kept, and the file is set aside as "
            << printableText(path.filename().string()) << asideSuffix << " before it is written again" << std::endl;
}

std::optional<double> Records::best(const std::string& map, const std::string& difficulty) const
{
    const auto found = times.find({map, difficulty});
    if (found == times.end())
        return std::nullopt;
    return found->second;
}

bool Records::offer(const std::string& map, const std::string& difficulty, double seconds)
{
    // A map name holding a line break would break the file's lines.
    if (map.find('\n') != std::string::npos || difficulty.find('\t') != std::string::npos ||
        difficulty.find('\n') != std::string::npos)
        return false;
    // try_emplace leaves an existing time alone, so an equal time answers false and changes
    // nothing.
    const auto [found, added] = times.try_emplace({map, difficulty}, seconds);
    if (added)
        return true;
    if (found->second <= seconds)
        return false;
    found->second = seconds;
    return true;
}

// Copies the damaged file, as it is, beside itself under a name of its own; answers why it
// could not, or "".
std::string Records::setAside(std::ostream& console)
{
    const fs::path original = KeptFile::target(file);
    const KeptFile::Read read = KeptFile::read(original, largestFileBytes);
    // With the file gone there is nothing left to save from it, so it need not be set aside.
    if (read.state == KeptFile::Read::State::missing) {
        damaged = false;
        return "";
    }
    if (!read.ok())
        return "the damaged file cannot be read to set it aside (" + read.problem + ")";
    for (int copy = 1; copy <= mostAsideFiles; ++copy) {
        const fs::path aside = original.string() + asideSuffix + (copy > 1 ? "." + std::to_string(copy) : "");
        // When the name is taken the loop tries the next one; any other failure stops at once.
        const KeptFile::Written written = KeptFile::write(aside, read.text, KeptFile::Existing::keep);
        if (written.ok) {
            console << named(file) << ": the damaged file is set aside as " << printableText(aside.string())
                    << std::endl;
            damaged = false;
            return "";
        }
        if (!written.nameTaken)
            return "the damaged file cannot be set aside (" + written.problem + ")";
    }
    return "the damaged file cannot be set aside (" + std::to_string(mostAsideFiles) +
           " damaged files are set aside already)";
}

KeptFile::Written Records::save(std::ostream& console)
{
    KeptFile::Written written;
    if (file.empty()) {
        written.problem = "no data folder (neither XDG_DATA_HOME nor HOME is set)";
        console << "Records: " << written.problem << "; the best time is not kept" << std::endl;
        return written;
    }
    // Another run (or the player) may have written the file since it was read: what it holds now
    // is merged in, so that nothing there is lost.
    if (!refusal.empty() || !(stampOf(file) == stamp)) {
        Records now;
        // A fresh Records reads the file, telling its own damaged lines on `console`.
        now.readFrom(file, console);
        // Still unreadable: nothing is written, and the refusal is kept for keep to answer with.
        if (!now.refusal.empty()) {
            refusal = now.refusal;
            written.problem = "records file: " + refusal;
            return written;
        }
        refusal.clear();
        // offer keeps the smaller time of each pair, and times known only to this run stay.
        for (const auto& [key, seconds] : now.times)
            offer(key.first, key.second, seconds);
        damaged = damaged || now.damaged;
        // The stamp of what was just merged, so the same writes are not merged twice.
        stamp = now.stamp;
    }
    if (damaged) {
        written.problem = setAside(console);
        if (!written.problem.empty()) {
            console << named(file) << ": " << written.problem << ", so it is not replaced; the best time is not kept"
                    << std::endl;
            return written;
        }
    }

    std::string text = header;
    char number[64];
    for (const auto& [key, seconds] : times) {
        // The shortest text that reads back as the same double.
        const auto end = std::to_chars(number, number + sizeof number, seconds).ptr;
        text.append(number, end);
        text += '\t';
        text += key.second;
        text += '\t';
        // Seconds, difficulty, map: the order parseLine reads back.
        text += key.first;
        text += '\n';
    }
    written = KeptFile::write(file, text);
    if (!written.ok) {
        console << named(file) << " cannot be written (" << written.problem << "); the best time is not kept"
                << std::endl;
        return written;
    }
    // Stamped after its own write, so the next save merges only what others write later.
    stamp = stampOf(file);
    return written;
}

Records::Kept Records::keep(const std::string& map, const std::string& difficulty, double seconds,
                            std::ostream& console)
{
    Kept kept;
    // The old best is taken before offer can replace it.
    kept.before = best(map, difficulty);
    if (!refusal.empty()) {
        // The times are unknown: whether this one beats them cannot be said, and it cannot be written.
        kept.problem = "records file: " + refusal;
        return kept;
    }
    // A time that is no better, or a name the file cannot hold, is neither written nor reported as
    // a problem.
    if (!offer(map, difficulty, seconds))
        return kept;
    const KeptFile::Written written = save(console);
    kept.newBest = written.ok;
    kept.problem = written.problem;
    if (!written.ok) {
        // The write failed: this pair goes back to its old best, or away if it had none, so no
        // time is held as best that the file lacks.
        if (kept.before)
            times[{map, difficulty}] = *kept.before;
        else
            times.erase({map, difficulty});
    }
    return kept;
}
