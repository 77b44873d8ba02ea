#pragma once

#include "support/GameProcess.hpp"

#include <nlohmann/json.hpp>

#include <string>

// The real game replaying a recording as fast as it can, and the report it wrote.
struct ReplayRun {
    GameProcess::Result process;
    nlohmann::json report; // null when no report could be read
    std::string reportText;

    static ReplayRun of(const std::string& recordingPath, const std::string& reportPath);
};

// A report without what only a replay adds (its version and how the replay went), to compare
// with the report of the run that was recorded.
nlohmann::json withoutReplayNotes(nlohmann::json report);
