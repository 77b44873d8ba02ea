// One drawn frame of the level with 8 and 128 skeletons chasing the player, drawn halfway between
// two ticks with the level's own camera: the display's share of a second, one per frame shown.
// The rules' share, one tick, is "LevelUpdate/N" (60 of them a second).
#include "TickBenchmarks.hpp"

#include "LevelScene.hpp"
#include "core/TickClock.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int skeletonCounts[] = {8, 128};
// Ticks run before timing starts, so that skeletons are on their way and every cache is warm.
constexpr int warmUpTicks = 60;
constexpr int warmUpDraws = 3;
constexpr unsigned int targetWidth = 1920;
constexpr unsigned int targetHeight = 1080;
// A display between ticks: halfway from the last tick to the next.
constexpr float drawnBlend = 0.5f;
const sf::Color clearColour(50, 50, 50, 255);

void warmUp(LevelScene& scene)
{
    for (int i = 0; i < warmUpTicks; ++i)
        scene.frame();
}

void drawnFrame(benchmark::State& state, int skeletons)
{
    LevelScene scene(skeletons);
    warmUp(scene);
    sf::RenderTexture target;
    if (!target.create(targetWidth, targetHeight)) {
        state.SkipWithError("no render texture");
        return;
    }
    // The level's camera, on the player, as the last tick left it.
    target.setView(scene.level().camera);
    const auto draw = [&] {
        target.clear(clearColour);
        TickClock::setBlend(drawnBlend);
        scene.level().drawTo(target);
        TickClock::setBlend(1.f);
        target.setActive(true);
        glFinish();
    };
    for (int i = 0; i < warmUpDraws; ++i)
        draw();
    for (auto _ : state)
        draw();
    state.counters["skeletons"] = skeletons;
}

} // namespace

void registerTickBenchmarks()
{
    for (int skeletons : skeletonCounts) {
        benchmark::RegisterBenchmark(("DrawnFrame/" + std::to_string(skeletons)).c_str(), drawnFrame, skeletons)
            ->Unit(benchmark::kMicrosecond);
    }
}
