#pragma once

#include "core/DataPaths.hpp"

#include <filesystem>
#include <string>
#include <vector>

// Finds the game's data at start-up: the folder that holds "Assets", from the command line, the
// environment, the program's own folder, the installed folders or the working folder. The
// engine's DataPaths then opens every asset from the folder found here.
class DataSearch {
public:
    // Everything the lookup looks at, so it can be tried on made-up folders.
    struct Search {
        std::string dataOption;              // --data DIR, or empty
        std::string environment;             // $QUILLMERE_DATA, or empty when unset
        std::filesystem::path programFolder; // the folder of the running executable
        std::vector<std::filesystem::path> installedFolders;
        std::filesystem::path workingFolder;
    };

    struct Found {
        std::filesystem::path folder; // absolute; empty when nothing was found
        std::string source;           // which rule found it, for messages
        std::string error;            // one line, when nothing was found
        bool ok() const { return error.empty(); }
    };

    // The first of: --data, $QUILLMERE_DATA, the program's folder, the installed folders, the
    // working folder, that holds "Assets". A folder named by --data or $QUILLMERE_DATA must hold
    // it: pointing somewhere wrong is an error, not a reason to look elsewhere.
    static Found find(const Search& search);

    // The search a program makes: the environment, its own folder, and its installed data both
    // relative to that folder (a moved install) and at the path it was built for.
    static Search standardSearch(const std::string& dataOption, const std::filesystem::path& installedFromProgram,
                                 const std::filesystem::path& installedAbsolute);

    static bool holdsData(const std::filesystem::path& folder);
    // The folder of the running executable, or empty when the system does not say.
    static std::filesystem::path programFolder();

    static constexpr const char* environmentVariable = "QUILLMERE_DATA";
};
