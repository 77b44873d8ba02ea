#include "boss/BossFight.hpp"

#include "characters/Kinds.hpp"
#include "enemies/ArcherCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "objects/World.hpp"
#include "support/Luminance.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Every warning stands out from the floor by its lightness alone: in the level's own pictures,
// turned to grey and passed through a simulation of deuteranopia (the commonest colour blindness),
// the warning's solid parts differ from the floor around them by a luminance contrast of 3:1 or
// more.
namespace {

constexpr double requiredContrast = 3.0;
// A warning's solid parts: what it draws at least this opaque.
constexpr int solidAlpha = 200;
// What must stand out is a warning's marks, its lightest pixels: the lightness under which this
// share of its solid pixels lies (a dark outline that keeps a mark whole on a light floor is not
// what stands out on a dark one).
constexpr double standOutShare = 0.85;
// The floor round a warning: this far beyond the box its solid parts fill, in window pixels.
constexpr int floorMargin = 24;

// How light a colour looks: as it is (a grey picture keeps exactly this), or as a deuteranope
// sees it (Machado, Oliveira and Fernandes' simulation at full severity, on linear light).
struct Sight {
    const char* name;
    double matrix[3][3];
};
const Sight sights[] = {
    {"grey", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
};

double seenLuminance(const sf::Color& colour, const Sight& sight)
{
    const double rgb[3] = {luminance::linearLight(colour.r), luminance::linearLight(colour.g),
                           luminance::linearLight(colour.b)};
    double seen[3];
    for (int row = 0; row < 3; ++row) {
        double sum = 0.0;
        for (int column = 0; column < 3; ++column)
            sum += sight.matrix[row][column] * rgb[column];
        seen[row] = std::clamp(sum, 0.0, 1.0);
    }
    return luminance::relative(seen[0], seen[1], seen[2]);
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    const auto at = static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Measure {
    int solidPixels = 0;
    double contrast[2] = {0.0, 0.0};
};

// The level's picture, and the warning alone drawn the same way (the harness draws each tick's
// own positions, with the window's view), to tell which pixels of the picture are the warning's.
Measure measure(LevelHarness& harness, const std::vector<const sf::Drawable*>& warning)
{
    const sf::Image picture = harness.screenshot();
    sf::RenderTexture alone;
    const sf::Vector2u size = harness.window.getSize();
    alone.create(size.x, size.y);
    alone.clear(sf::Color::Transparent);
    alone.setView(harness.window.getView());
    for (const sf::Drawable* part : warning)
        alone.draw(*part);
    alone.display();
    const sf::Image mask = alone.getTexture().copyToImage();
    // To look at what was measured: CUE_PICTURES names a folder for the pictures and masks.
    if (const char* folder = std::getenv("CUE_PICTURES")) {
        static int n = 0;
        picture.saveToFile(std::string(folder) + "/cue" + std::to_string(n) + ".png");
        mask.saveToFile(std::string(folder) + "/mask" + std::to_string(n++) + ".png");
    }

    Measure result;
    int left = static_cast<int>(size.x), top = static_cast<int>(size.y), right = -1, bottom = -1;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
            if (mask.getPixel(x, y).a >= solidAlpha) {
                ++result.solidPixels;
                left = std::min(left, static_cast<int>(x));
                right = std::max(right, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                bottom = std::max(bottom, static_cast<int>(y));
            }
    if (result.solidPixels == 0)
        return result;
    for (int s = 0; s < 2; ++s) {
        std::vector<double> solid;
        std::vector<double> floor;
        for (int y = std::max(0, top - floorMargin); y <= std::min<int>(size.y - 1, bottom + floorMargin); ++y)
            for (int x = std::max(0, left - floorMargin); x <= std::min<int>(size.x - 1, right + floorMargin); ++x) {
                const auto px = static_cast<unsigned>(x);
                const auto py = static_cast<unsigned>(y);
                const sf::Uint8 alpha = mask.getPixel(px, py).a;
                const double seen = seenLuminance(picture.getPixel(px, py), sights[s]);
                if (alpha >= solidAlpha)
                    solid.push_back(seen);
                else if (alpha == 0)
                    floor.push_back(seen);
            }
        // The floor as most of it looks, against the warning's marks.
        result.contrast[s] = contrast(percentile(solid, standOutShare), percentile(floor, 0.5));
    }
    return result;
}

struct Cue {
    const char* name;
    std::function<std::vector<const sf::Drawable*>(LevelHarness&)> play;
};

void expectStandsOut(const Cue& cue, LevelHarness& harness)
{
    SCOPED_TRACE(cue.name);
    const std::vector<const sf::Drawable*> warning = cue.play(harness);
    ASSERT_FALSE(warning.empty()) << "the warning never showed";
    const Measure seen = measure(harness, warning);
    ASSERT_GT(seen.solidPixels, 0);
    for (int s = 0; s < 2; ++s)
        EXPECT_GE(seen.contrast[s], requiredContrast) << sights[s].name;
    std::cout << cue.name << ": " << seen.solidPixels << " solid pixels, contrast " << seen.contrast[0] << " (grey), "
              << seen.contrast[1] << " (deuteranopia)\n";
}

bool stepUntil(LevelHarness& harness, int ticks, const std::function<bool()>& done)
{
    for (int i = 0; i < ticks; ++i) {
        harness.step(1, BossFight::dt);
        if (done())
            return true;
    }
    return false;
}

TEST(CueContrast, EveryWarningStandsOutFromTheFloorInGreyAndToADeuteranope)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";

    {
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.playerStats->maxHealth = fight.playerStats->health = 100000;
        fight.placePlayer(fight.bossCentre() + sf::Vector2f(100.f, 0.f));
        expectStandsOut({"the boss's blow",
                         [&fight](LevelHarness& harness) {
                             std::vector<const sf::Drawable*> drawn;
                             if (!stepUntil(harness, framesToFirstDecision, [&] { return fight.melee->active; }))
                                 return drawn;
                             harness.step(20, BossFight::dt);
                             // Its danger zone: the disc, and its edge, that bounds what the blow hurts.
                             drawn = {&fight.melee->indicator->zone, &fight.melee->indicator->filled,
                                      &fight.melee->indicator->edge};
                             return drawn;
                         }},
                        fight.harness);
    }
    {
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        fight.playerStats->maxHealth = fight.playerStats->health = 100000;
        fight.placePlayer(fight.bossCentre() + sf::Vector2f(260.f, 0.f));
        expectStandsOut({"the charm heart",
                         [&fight](LevelHarness& harness) {
                             std::vector<const sf::Drawable*> drawn;
                             if (!stepUntil(harness, framesToFirstDecision, [&] { return fight.charm->active; }))
                                 return drawn;
                             harness.step(10, BossFight::dt);
                             fight.charm->appendWarning(drawn);
                             fight.charm->appendThrown(drawn);
                             return drawn;
                         }},
                        fight.harness);
    }
    {
        LevelHarness harness("enemy_chase.tmj");
        expectStandsOut({"a skeleton's wind-up",
                         [](LevelHarness& level) {
                             std::vector<const sf::Drawable*> drawn;
                             const EnemyAttackCP* winding = nullptr;
                             stepUntil(level, 60 * 30, [&] {
                                 level.level().world.forEach(Kinds::enemy(), [&](GameObject& enemy) {
                                     if (auto* attack = enemy.findComponent<EnemyAttackCP>();
                                         attack && attack->windingUp)
                                         winding = attack;
                                 });
                                 return winding != nullptr;
                             });
                             if (!winding)
                                 return drawn;
                             level.step(12, BossFight::dt);
                             if (winding->windingUp)
                                 winding->appendOverlays(drawn);
                             return drawn;
                         }},
                        harness);
    }
    {
        LevelHarness harness("archer_pillars.tmj");
        expectStandsOut({"an archer's aim",
                         [](LevelHarness& level) {
                             std::vector<const sf::Drawable*> drawn;
                             stepUntil(level, 60 * 30, [&] {
                                 drawn.clear();
                                 level.level().world.forEach(Kinds::enemy(), [&](GameObject& enemy) {
                                     if (auto* bow = enemy.findComponent<ArcherCP>(); bow && drawn.empty())
                                         bow->appendOverlays(drawn);
                                 });
                                 return !drawn.empty();
                             });
                             level.step(10, BossFight::dt);
                             drawn.clear();
                             level.level().world.forEach(Kinds::enemy(), [&](GameObject& enemy) {
                                 if (auto* bow = enemy.findComponent<ArcherCP>(); bow && drawn.empty())
                                     bow->appendOverlays(drawn);
                             });
                             return drawn;
                         }},
                        harness);
    }
}

} // namespace
