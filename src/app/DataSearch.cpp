/*
 * Resolves the data folder in two passes. First come the folders the player names (--data, then
 * the environment variable): the first non-empty one is either taken or reported as an error. Then
 * the program's folder, the installed folders and the working folder are tried in that order, and
 * the first that holds the asset folder wins. standardSearch fills a Search from the running
 * process, so find reads only its argument and the disk.
 */
#include "app/DataSearch.hpp"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Relative folders are joined to base, the working folder in every call here; lexically_normal
// only tidies the text ("a/./b/../c" becomes "a/c") without asking the disk.
fs::path absoluteFrom(const fs::path& base, const fs::path& folder)
{
    if (folder.is_absolute())
        return folder.lexically_normal();
    return (base / folder).lexically_normal();
}

} // namespace

bool DataSearch::holdsData(const fs::path& folder)
{
    std::error_code ignored;
    // An empty path is refused before the disk is asked; any error from is_directory counts as no
    // data.
    return !folder.empty() && fs::is_directory(folder / DataPaths::assetFolder, ignored);
}

DataSearch::Found DataSearch::find(const Search& search)
{
    Found found;
    // Named on purpose by the player: used or refused, never skipped.
    const std::pair<const std::string*, const char*> named[] = {
        {&search.dataOption, "--data"},
        {&search.environment, environmentVariable},
    };
    // --data is looked at first, and the loop returns on the first non-empty value, so a wrong
    // --data is an error even when the variable names a good folder.
    for (const auto& [value, source] : named) {
        if (value->empty())
            continue;
        const fs::path folder = absoluteFrom(search.workingFolder, *value);
        if (!holdsData(folder)) {
            found.error = std::string(source) + " names " + folder.string() + ", which holds no " +
                          DataPaths::assetFolder + " folder";
            return found;
        }
        found.folder = folder;
        found.source = source;
        return found;
    }

    struct Candidate {
        fs::path folder;
        const char* source;
    };
    std::vector<Candidate> candidates;
    if (!search.programFolder.empty())
        candidates.push_back({search.programFolder, "the program's folder"});
    for (const auto& installed : search.installedFolders)
        candidates.push_back({installed, "the installed data"});
    // The working folder is always the last candidate, so the error's list of folders is never
    // empty.
    candidates.push_back({search.workingFolder, "the working folder"});

    std::string looked;
    for (const auto& candidate : candidates) {
        const fs::path folder = absoluteFrom(search.workingFolder, candidate.folder);
        if (holdsData(folder)) {
            found.folder = folder;
            found.source = candidate.source;
            return found;
        }
        looked += (looked.empty() ? "" : ", ") + folder.string();
    }
    found.error = std::string("no game data found (no ") + DataPaths::assetFolder + " folder in " + looked +
                  "); name the folder that holds it with --data DIR or " + environmentVariable;
    return found;
}

DataSearch::Search DataSearch::standardSearch(const std::string& dataOption, const fs::path& installedFromProgram,
                                              const fs::path& installedAbsolute)
{
    Search search;
    search.dataOption = dataOption;
    if (const char* value = std::getenv(environmentVariable))
        search.environment = value;
    search.programFolder = programFolder();
    if (!search.programFolder.empty())
        search.installedFolders.push_back((search.programFolder / installedFromProgram).lexically_normal());
    search.installedFolders.push_back(installedAbsolute);
    std::error_code ignored;
    search.workingFolder = fs::current_path(ignored);
    return search;
}

fs::path DataSearch::programFolder()
{
    std::error_code failed;
    // Where /proc/self/exe cannot be read, the folder is empty, and find and standardSearch both
    // skip it.
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    return failed ? fs::path() : program.parent_path();
}
