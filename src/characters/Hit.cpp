#include "characters/Hit.hpp"

#include "characters/RunStats.hpp"

void noteDodgedBlow()
{
    if (RunStats* run = RunStats::active())
        ++run->blowsDodged;
}
