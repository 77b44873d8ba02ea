#include "core/Records.hpp"
#include "core/Locator.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace {

const char* const folderName = "quillmere";
const char* const fileName = "records";
const char* const homeDataFolder = ".local/share";
const char* const header = "# QUILLMERE best times: seconds, difficulty, map (written by the game)\n";

} // namespace

std::filesystem::path Records::location(const char* xdgDataHome, const char* home)
{
    // Relative folders in these variables are to be ignored, as if unset.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / folderName / fileName;
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / homeDataFolder / folderName / fileName;
    return {};
}

std::filesystem::path Records::location() { return location(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

namespace {

// Named once by the program at start-up.
struct KeptPath {
    std::filesystem::path path;
};

std::filesystem::path& keptPath() { return Locator::get<KeptPath>().path; }

} // namespace

void Records::keepIn(const std::filesystem::path& path) { keptPath() = path; }

const std::filesystem::path& Records::kept() { return keptPath(); }

Records Records::load(const std::filesystem::path& path, std::ostream& console)
{
    Records records;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int number = 0;
    while (in && std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto firstTab = line.find('\t');
        const auto secondTab = firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
        char* end = nullptr;
        const std::string secondsText = line.substr(0, firstTab);
        const double seconds = std::strtod(secondsText.c_str(), &end);
        const bool good = secondTab != std::string::npos && !secondsText.empty() && end && *end == '\0' &&
                          std::isfinite(seconds) && seconds > 0.0 && secondTab + 1 < line.size();
        if (!good) {
            console << "Records file " << path.string() << " is damaged at line " << number
                    << "; the best times start afresh" << std::endl;
            return Records();
        }
        records.offer(line.substr(secondTab + 1), line.substr(firstTab + 1, secondTab - firstTab - 1), seconds);
    }
    if (in.bad()) {
        console << "Records file " << path.string() << " cannot be read; the best times start afresh" << std::endl;
        return Records();
    }
    return records;
}

bool Records::save(const std::filesystem::path& path, std::ostream& console) const
{
    if (path.empty()) {
        console << "Records: no data folder (neither XDG_DATA_HOME nor HOME is set); the best time is not kept"
                << std::endl;
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Written beside the file and renamed over it: a crash leaves the old file or the new one.
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << header;
        out.precision(17);
        for (const auto& [key, seconds] : times)
            out << seconds << '\t' << key.second << '\t' << key.first << '\n';
        out.flush();
        if (!out) {
            console << "Records file " << path.string() << " cannot be written (" << std::strerror(errno)
                    << "); the best time is not kept" << std::endl;
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        console << "Records file " << path.string() << " cannot be replaced (" << error.message()
                << "); the best time is not kept" << std::endl;
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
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
    if (map.find('\n') != std::string::npos || difficulty.find('\t') != std::string::npos)
        return false;
    const auto found = times.find({map, difficulty});
    if (found != times.end() && found->second <= seconds)
        return false;
    times[{map, difficulty}] = seconds;
    return true;
}
