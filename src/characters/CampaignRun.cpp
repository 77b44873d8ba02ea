/*
 * Decides which campaign levels can be chosen and moves the run between them, clearing the
 * checkpoint and counts each time.
 */
#include "characters/CampaignRun.hpp"

#include "core/Locator.hpp"
#include "core/Progress.hpp"

CampaignRun& CampaignRun::shared() { return Locator::get<CampaignRun>(); }

bool CampaignRun::open(std::size_t index) const
{
    if (index >= levels.size())
        return false;
    if (index == 0)
        return true;
    const Progress* progress = Progress::kept();
    // With no kept progress only index 0 is open; index 2 opens once index 1 or index 2 itself is
    // won.
    return progress && (progress->won(levels[index].map) || progress->won(levels[index - 1].map));
}

std::size_t CampaignRun::firstNotWon() const
{
    const Progress* progress = Progress::kept();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!progress || !progress->won(levels[i].map))
            return i;
    // With every level won the last is offered; an empty campaign gives 0.
    return levels.empty() ? 0 : levels.size() - 1;
}

void CampaignRun::start(std::size_t index)
{
    // An index past the end starts the first level instead.
    current = index < levels.size() ? index : 0;
    checkpoint.reset();
    deaths = 0;
    retries = 0;
    fromTheStart = current == 0;
    campaignSeconds = 0.0;
}

void CampaignRun::next()
{
    // On the last level current stays put, yet the checkpoint and counts are still cleared.
    if (current + 1 < levels.size())
        ++current;
    checkpoint.reset();
    deaths = 0;
    retries = 0;
}
