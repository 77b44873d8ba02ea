#include "BossFight.hpp"

#include "core/Settings.hpp"
#include "support/Luminance.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

// The boss's blow seen frame by frame, as a flash-safety check reads a picture: the screen in
// blocks, each block's mean relative luminance, and a flash wherever a large part of the screen
// brightens and darkens again.
namespace {

constexpr unsigned int blockPixels = 120;
// A change of a tenth of the luminance scale counts, where the darker side is below 0.8.
constexpr double changeThreshold = 0.1;
constexpr double darkerBelow = 0.8;
// A flash over at least a quarter of the screen is a general flash; three a second at most.
constexpr double generalShare = 0.25;
constexpr int flashesPerSecondAllowed = 3;

std::vector<double> blockLuminance(const sf::Image& picture)
{
    const sf::Vector2u size = picture.getSize();
    const unsigned int columns = size.x / blockPixels;
    const unsigned int rows = size.y / blockPixels;
    std::vector<double> blocks(columns * rows, 0.0);
    for (unsigned int by = 0; by < rows; ++by)
        for (unsigned int bx = 0; bx < columns; ++bx) {
            double sum = 0.0;
            int samples = 0;
            for (unsigned int y = by * blockPixels; y < (by + 1) * blockPixels; y += 8)
                for (unsigned int x = bx * blockPixels; x < (bx + 1) * blockPixels; x += 8) {
                    const sf::Color p = picture.getPixel(x, y);
                    sum += luminance::of(p);
                    ++samples;
                }
            blocks[by * columns + bx] = sum / samples;
        }
    return blocks;
}

struct Seen {
    // The largest rise of one block's luminance from one frame to the next.
    double brightestRise = 0.0;
    // The largest share of the screen that brightened at once.
    double widestRise = 0.0;
    // Opposing changes over a quarter of the screen or more, by frame.
    std::vector<int> generalChanges;
};

Seen watchBlows(bool reduceFlashes)
{
    Settings::current().reduceFlashes = reduceFlashes;
    BossFight fight("boss_arena.tmj");
    EXPECT_TRUE(fight.ready());
    if (!fight.ready())
        return {};
    fight.playerStats->maxHealth = fight.playerStats->health = 100000;
    fight.placePlayer(fight.bossCentre() + sf::Vector2f(100.f, 0.f));
    EXPECT_GT(fight.stepUntil([&] { return fight.melee->active; }, framesToFirstDecision), 0);

    Seen seen;
    std::vector<double> before = blockLuminance(fight.harness.screenshot());
    int lastDirection = 0;
    // The blow, from its warning to the ring's fading after the impact.
    for (int frame = 0; frame < 100; ++frame) {
        fight.harness.step(1, BossFight::dt);
        const std::vector<double> now = blockLuminance(fight.harness.screenshot());
        int brighter = 0;
        int darker = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const double rise = now[i] - before[i];
            seen.brightestRise = std::max(seen.brightestRise, rise);
            if (std::min(now[i], before[i]) >= darkerBelow)
                continue;
            brighter += rise >= changeThreshold ? 1 : 0;
            darker += -rise >= changeThreshold ? 1 : 0;
        }
        const double blocks = static_cast<double>(now.size());
        seen.widestRise = std::max(seen.widestRise, brighter / blocks);
        for (const auto& [count, direction] : {std::pair{brighter, 1}, std::pair{darker, -1}})
            if (count / blocks >= generalShare && direction != lastDirection) {
                seen.generalChanges.push_back(frame);
                lastDirection = direction;
            }
        before = now;
    }
    Settings::current().reduceFlashes = false;
    return seen;
}

TEST(Flashes, TheBlowNeverFlashesTheScreenAndReducedFlashesDimItsImpact)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    const Seen full = watchBlows(false);
    const Seen reduced = watchBlows(true);
    for (const Seen* seen : {&full, &reduced}) {
        // A flash is a pair of opposing changes: in any second, at most three pairs.
        const auto& changes = seen->generalChanges;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const auto inASecond = std::count_if(changes.begin() + static_cast<std::ptrdiff_t>(i), changes.end(),
                                                 [&](int frame) { return frame - changes[i] < 60; });
            EXPECT_LE(inASecond, 2 * flashesPerSecondAllowed) << "from frame " << changes[i];
        }
        EXPECT_LT(seen->widestRise, generalShare);
    }
    std::cout << "brightest block rise " << full.brightestRise << " full, " << reduced.brightestRise
              << " reduced; widest brightening " << full.widestRise << " / " << reduced.widestRise
              << " of the screen\n";
    // The impact still shows, at far less light.
    EXPECT_GT(full.brightestRise, changeThreshold);
    EXPECT_GT(reduced.brightestRise, 0.0);
    EXPECT_LT(reduced.brightestRise, full.brightestRise * 0.6);
}

} // namespace
