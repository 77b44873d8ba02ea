#include "characters/RunStats.hpp"
#include "core/Locator.hpp"

namespace {

// Borrowed from the level for the length of its update (see Scope).
struct ActiveRun {
    RunStats* stats = nullptr;
};

RunStats*& activeStats() { return Locator::get<ActiveRun>().stats; }

} // namespace

RunStats::Scope::Scope(RunStats& stats) : previous(activeStats()) { activeStats() = &stats; }

RunStats::Scope::~Scope() { activeStats() = previous; }

RunStats* RunStats::active() { return activeStats(); }

RunStats& RunStats::lastRun()
{
    // Written when a level ends, read by the screen that follows it.
    struct LastRun {
        RunStats stats;
    };
    return Locator::get<LastRun>().stats;
}
