/*
 * Runs the game process over a recording and reads back the JSON report it writes, plus a helper
 * that drops the fields only a replay adds.
 */
#include "support/ReplayRun.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

ReplayRun ReplayRun::of(const std::string& recordingPath, const std::string& reportPath)
{
    // Removing the old report first means a run that writes none reads as empty text and a null
    // report, not a stale one.
    std::remove(reportPath.c_str());
    ReplayRun run;
    run.process = GameProcess(QUILLMERE_SOURCE_DIR)
                      .arguments({"--replay", recordingPath, "--fast", "--report", reportPath})
                      .runAlone();
    std::ifstream in(reportPath);
    std::stringstream text;
    text << in.rdbuf();
    run.reportText = text.str();
    run.report = nlohmann::json::parse(run.reportText, nullptr, false);
    if (run.report.is_discarded())
        run.report = nullptr;
    return run;
}

nlohmann::json withoutReplayNotes(nlohmann::json report)
{
    if (report.is_object()) {
        report.erase("replay");
        report.erase("version");
    }
    return report;
}
