/*
 * Counts a dodged blow, but only while a run is active.
 */
#include "player/Hit.hpp"

#include "player/RunStats.hpp"

void noteDodgedBlow()
{
    if (RunStats* run = RunStats::active())
        ++run->blowsDodged;
}
