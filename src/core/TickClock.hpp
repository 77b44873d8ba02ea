#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>

// The game's rules advance in ticks of exactly 1/60 s, whatever the display does. A TickClock
// turns the real time of drawn frames into whole ticks and keeps what is left over; the shared
// clock tells drawing how far the present lies between the last two ticks.
class TickClock {
public:
    static constexpr float tickSeconds = 1.f / 60.f;
    static constexpr int ticksPerSecond = 60;
    // A frame runs at most this much simulated time; past it the game slows down rather than
    // falling further and further behind.
    static constexpr double longestFrameSeconds = 0.25;
    static constexpr int mostTicksPerFrame = 15;

    // Adds one drawn frame's real time and answers how many whole ticks are due now.
    int advance(double frameSeconds);
    // The part of a tick the clock holds beyond the ticks it has handed out, from 0 up to 1.
    float blend() const;
    // Forgets the leftover (a new screen starts its clock once it is built).
    void clear() { leftover = 0.0; }

    // What drawing reads: the number of the tick the rules last ran and how far past it the
    // frame being drawn is. Outside the frame loop drawing shows the last tick as it is.
    struct Shared {
        std::uint64_t tick = 0;
        float blend = 1.f;
    };
    static const Shared& shared() { return sharedState(); }
    // The frame loop starts a tick.
    static void beginTick() { ++sharedState().tick; }
    // The frame loop sets the blend for the frame it is about to draw, and back to 1 after it.
    static void setBlend(float blend) { sharedState().blend = blend; }

    // Where something that went from `from` to `to` during tick `tick` is drawn in the frame
    // being drawn: between the two while that tick is the last one run, else at `to` (it has not
    // moved since, a paused level say).
    static sf::Vector2f drawnAt(const sf::Vector2f& from, const sf::Vector2f& to, std::uint64_t tick)
    {
        const Shared& now = shared();
        if (tick != now.tick)
            return to;
        return from + (to - from) * now.blend;
    }

    // Whether a timer that has run `elapsed` seconds has reached `duration`. Timers add whole
    // ticks, which float sums reach only to within rounding: a duration is reached on the tick
    // that completes it, never one later.
    static bool reached(float elapsed, float duration) { return elapsed + timerSlackSeconds >= duration; }
    static constexpr float timerSlackSeconds = tickSeconds / 1000.f;
    // Starts a repeating timer's next period with what the last one ran over, so that periods
    // that are no whole number of ticks do not round up. A timer held up for longer than a tick
    // (nothing to do when it came due) starts afresh instead of hurrying the next period.
    static void carryOver(float& elapsed, float period)
    {
        elapsed -= period;
        if (elapsed >= tickSeconds || elapsed < -timerSlackSeconds)
            elapsed = 0.f;
    }

private:
    static Shared& sharedState();
    double leftover = 0.0;
};
