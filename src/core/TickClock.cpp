#include "core/TickClock.hpp"
#include "core/Locator.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double tick = 1.0 / TickClock::ticksPerSecond;
// Frame times are measured in whole microseconds and often handed over as floats: a frame of
// exactly one tick must come out as one tick, not none.
constexpr double roundingSeconds = 1e-6;

} // namespace

int TickClock::advance(double frameSeconds)
{
    if (!(frameSeconds > 0.0))
        frameSeconds = 0.0;
    leftover += std::min(frameSeconds, longestFrameSeconds);
    const int due = std::min(static_cast<int>(std::floor((leftover + roundingSeconds) / tick)), mostTicksPerFrame);
    leftover = std::max(0.0, leftover - due * tick);
    return due;
}

float TickClock::blend() const { return static_cast<float>(std::clamp(leftover / tick, 0.0, 1.0)); }

TickClock::Shared& TickClock::sharedState()
{
    // The frame loop's count of ticks and its blend: one per process, like the loop itself.
    return Locator::get<Shared>();
}
