#include "core/TickClock.hpp"
#include "core/Locator.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Frames of any length add up to ticks of exactly 1/60 s: what a frame does not use is kept for
// the next one.
TEST(TickClock, FramesOfAnyLengthAddUpToSixtyTicksASecond)
{
    struct Case {
        double rate;
        int framesPerSecond;
    };
    const Case cases[] = {{12.0, 12}, {20.0, 20},   {30.0, 30},   {50.0, 50},    {60.0, 60},
                          {75.0, 75}, {144.0, 144}, {240.0, 240}, {1000.0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        TickClock clock;
        long long ticks = 0;
        for (int second = 0; second < 10; ++second)
            for (int frame = 0; frame < c.framesPerSecond; ++frame)
                ticks += clock.advance(static_cast<float>(1.0 / c.rate));
        EXPECT_EQ(ticks, 600);
    }
}

TEST(TickClock, AFrameOfOneTickRunsOneTickEvenAsAFloat)
{
    TickClock clock;
    for (int frame = 0; frame < 100000; ++frame)
        ASSERT_EQ(clock.advance(TickClock::tickSeconds), 1) << "frame " << frame;
}

TEST(TickClock, ALongFrameRunsAQuarterSecondAtMostAndTheGameSlowsDown)
{
    TickClock clock;
    EXPECT_EQ(clock.advance(0.25), 15);
    EXPECT_EQ(clock.advance(3.0), TickClock::mostTicksPerFrame);
    EXPECT_EQ(clock.advance(3600.0), TickClock::mostTicksPerFrame) << "an hour's stall is not an hour of play";
    // Nothing of the stall is owed afterwards.
    EXPECT_LE(clock.advance(0.0), 1);
    EXPECT_EQ(clock.advance(0.0), 0);
}

TEST(TickClock, TheBlendIsTheShareOfATickLeftOver)
{
    TickClock clock;
    EXPECT_EQ(clock.advance(1.0 / 240.0), 0);
    EXPECT_NEAR(clock.blend(), 0.25f, 1e-4f);
    EXPECT_EQ(clock.advance(1.0 / 240.0), 0);
    EXPECT_NEAR(clock.blend(), 0.5f, 1e-4f);
    EXPECT_EQ(clock.advance(1.0 / 120.0), 1);
    EXPECT_NEAR(clock.blend(), 0.f, 1e-4f);
    clock.advance(1.0 / 120.0);
    clock.clear();
    EXPECT_EQ(clock.blend(), 0.f);
    EXPECT_EQ(clock.advance(0.0), 0);
    EXPECT_EQ(clock.advance(-1.0), 0) << "a clock that went back runs nothing";
}

// Drawing shows a moving thing between its last two ticks while the last tick is the one it
// moved in, and where it stands once it has stopped being moved.
TEST(TickClock, DrawingBlendsOnlyWhatMovedInTheLastTick)
{
    Locator::reset();
    const sf::Vector2f from(0.f, 0.f);
    const sf::Vector2f to(4.f, -8.f);
    EXPECT_EQ(TickClock::drawnAt(from, to, 0), to) << "outside the frame loop the blend is 1";
    TickClock::beginTick();
    TickClock::setBlend(0.25f);
    EXPECT_EQ(TickClock::drawnAt(from, to, 1), sf::Vector2f(1.f, -2.f));
    EXPECT_EQ(TickClock::drawnAt(from, to, 0), to) << "moved in an earlier tick, not the last";
    Locator::reset();
}

// Durations that are whole ticks end on the tick that completes them, never one later, however
// the float sum of the ticks rounds; periods that are not whole ticks carry their leftover.
TEST(TickClock, TimersEndOnTheTickThatCompletesThem)
{
    const float durations[] = {0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 1.f, 2.f, 2.5f};
    for (float duration : durations) {
        SCOPED_TRACE(duration);
        float elapsed = 0.f;
        int ticks = 0;
        while (!TickClock::reached(elapsed, duration)) {
            elapsed += TickClock::tickSeconds;
            ++ticks;
        }
        EXPECT_EQ(ticks, static_cast<int>(std::lround(duration * 60.f)));
    }

    // A period of 0.11 s, restarted with its leftover, comes due 90 times in ten seconds; were
    // the leftover dropped, every period would take 7 ticks (0.1167 s) and it would come 85 times.
    float timer = 0.f;
    int due = 0;
    for (int tick = 0; tick < 600; ++tick) {
        if (TickClock::reached(timer, 0.11f)) {
            ++due;
            TickClock::carryOver(timer, 0.11f);
        }
        timer += TickClock::tickSeconds;
    }
    EXPECT_EQ(due, 90);
}

} // namespace
