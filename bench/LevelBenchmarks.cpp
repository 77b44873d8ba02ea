// The level's costly paths, each on the shipped map: the frame update with a growing number of
// skeletons, the physics step on its own, path finding, drawing and loading the map.
#include "LevelBenchmarks.hpp"

#include "LevelScene.hpp"
#include "enemies/AStarCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"
#include "objects/RenderCP.hpp"
#include "physics/Physics.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/OpenGL.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float frameSeconds = 1.f / 60.f;
// Frames run before timing starts, so that skeletons are on their way and every cache is warm.
constexpr int warmUpFrames = 60;
// Every this many frames the skeletons go back to their starts (not timed), so that a long run
// keeps measuring the same mix of chasing and standing instead of one huddle round the player.
constexpr int framesPerRound = 240;
// Draws before timing: the driver compiles its shaders and uploads the textures on first use.
constexpr int warmUpDraws = 3;
constexpr unsigned int targetWidth = 1920;
constexpr unsigned int targetHeight = 1080;
const sf::Color clearColour(50, 50, 50, 255);

const int skeletonCounts[] = {0, 8, 32, 128};

struct CameraSpot {
    const char* name;
    sf::Vector2f centre;
};
// Where the player starts, the middle of the map and the boss's hall (inside the rock margin of
// 20 columns and 12 rows round the rooms).
const CameraSpot cameraSpots[] = {
    {"start", {800.f, 672.f}},
    {"centre", {1600.f, 1024.f}},
    {"boss", {2304.f, 1120.f}},
};

struct PathCase {
    const char* name;
    AStarCP::Cell start; // (column, row)
    AStarCP::Cell goal;
};
const PathCase pathCases[] = {
    {"short", {25, 21}, {29, 23}},
    {"medium", {25, 21}, {44, 25}},
    {"capped", {25, 21}, {76, 42}},
};

void runFrames(LevelScene& scene, int frames)
{
    for (int i = 0; i < frames; ++i)
        scene.frame();
}

void levelUpdate(benchmark::State& state, int skeletons)
{
    LevelScene scene(skeletons);
    runFrames(scene, warmUpFrames);
    int frame = 0;
    for (auto _ : state) {
        scene.frame();
        if (++frame % framesPerRound == 0) {
            state.PauseTiming();
            scene.rewind();
            state.ResumeTiming();
        }
    }
    state.counters["skeletons"] = skeletons;
    if (skeletons > 0)
        state.counters["per_skeleton"] =
            benchmark::Counter(skeletons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void physicsStep(benchmark::State& state, int skeletons, void (*step)(float, const ObjectList&))
{
    LevelScene scene(skeletons);
    runFrames(scene, warmUpFrames);
    const ObjectList objects = scene.level().gameObjects;
    for (auto _ : state)
        step(frameSeconds, objects);
    state.counters["objects"] = static_cast<double>(objects.size());
}

AStarCP::Grid shippedGrid(const GameplayState& level)
{
    constexpr int wallMark = 100;
    AStarCP::Grid grid(static_cast<std::size_t>(level.gridSize.first),
                       std::vector<int>(static_cast<std::size_t>(level.gridSize.second), 0));
    for (const auto& [row, column] : level.blockedCells)
        grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = wallMark;
    return grid;
}

void findPath(benchmark::State& state, const PathCase& path)
{
    LevelScene scene(0);
    const AStarCP::Grid grid = shippedGrid(scene.level());
    std::size_t length = 0;
    for (auto _ : state) {
        const AStarCP::Path found = AStarCP::findPath(grid, path.start, path.goal);
        length = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["path_cells"] = static_cast<double>(length);
}

void finishDrawing(sf::RenderTexture& target)
{
    target.setActive(true);
    glFinish();
}

// Tile layers with at least one tile drawn under the view.
int visibleLayers(GameplayState& level, const sf::View& view)
{
    int count = 0;
    for (const auto& object : level.gameObjects)
        for (const auto& layer : object->getComponents<LayerCP>())
            for (const auto& tile : layer->tiles)
                if (LayerCP::isVisible(tile->getPosition(), view)) {
                    ++count;
                    break;
                }
    return count;
}

void levelDraw(benchmark::State& state, const CameraSpot& spot)
{
    LevelScene scene(8);
    runFrames(scene, warmUpFrames);
    sf::RenderTexture target;
    if (!target.create(targetWidth, targetHeight)) {
        state.SkipWithError("no render texture");
        return;
    }
    target.setView(scene.cameraAt(spot.centre));
    for (int i = 0; i < warmUpDraws; ++i) {
        scene.level().drawTo(target);
        finishDrawing(target);
    }
    std::size_t drawCalls = 0;
    for (auto _ : state) {
        target.clear(clearColour);
        RenderCP::submittedDrawCalls() = 0;
        scene.level().drawTo(target);
        drawCalls += RenderCP::submittedDrawCalls();
        finishDrawing(target);
    }
    state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["layers"] = visibleLayers(scene.level(), target.getView());
}

// What the screen costs at the least: every visible layer as one full-screen textured quad.
void fillFloor(benchmark::State& state, const CameraSpot& spot)
{
    LevelScene scene(0);
    const int layers = visibleLayers(scene.level(), scene.cameraAt(spot.centre));
    if (scene.level().tilesetTextures.empty()) {
        state.SkipWithError("no tileset");
        return;
    }
    const sf::Texture& texture = *scene.level().tilesetTextures.begin()->second;
    sf::RenderTexture target;
    if (!target.create(targetWidth, targetHeight)) {
        state.SkipWithError("no render texture");
        return;
    }
    const sf::Vector2f screen(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    const sf::Vector2f sheet(texture.getSize());
    sf::VertexArray quad(sf::Quads, 4);
    quad[0] = sf::Vertex({0.f, 0.f}, {0.f, 0.f});
    quad[1] = sf::Vertex({screen.x, 0.f}, {sheet.x, 0.f});
    quad[2] = sf::Vertex(screen, sheet);
    quad[3] = sf::Vertex({0.f, screen.y}, {0.f, sheet.y});
    for (int i = 0; i < warmUpDraws; ++i) {
        target.draw(quad, &texture);
        finishDrawing(target);
    }
    for (auto _ : state) {
        target.clear(clearColour);
        for (int layer = 0; layer < layers; ++layer)
            target.draw(quad, &texture);
        finishDrawing(target);
    }
    state.counters["layers"] = layers;
}

void loadMap(benchmark::State& state)
{
    LevelScene scene(0);
    GameplayState loader;
    loader.window = scene.level().window;
    loader.animationFrames = scene.level().animationFrames;
    for (auto _ : state) {
        state.PauseTiming();
        loader.gameObjects.clear();
        state.ResumeTiming();
        loader.loadMap("game.tmj", sf::Vector2f(0.f, 0.f));
    }
    state.counters["objects"] = static_cast<double>(loader.gameObjects.size());
}

} // namespace

void registerLevelBenchmarks()
{
    for (int skeletons : skeletonCounts)
        benchmark::RegisterBenchmark(("LevelUpdate/" + std::to_string(skeletons)).c_str(), levelUpdate, skeletons)
            ->Unit(benchmark::kMicrosecond);
    for (int skeletons : skeletonCounts) {
        benchmark::RegisterBenchmark(("PhysicsStep/" + std::to_string(skeletons)).c_str(), physicsStep, skeletons,
                                     &stepPhysics)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PhysicsLiteral/" + std::to_string(skeletons)).c_str(), physicsStep, skeletons,
                                     &stepPhysicsLiteral)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& path : pathCases)
        benchmark::RegisterBenchmark((std::string("FindPath/") + path.name).c_str(), findPath, path)
            ->Unit(benchmark::kMicrosecond);
    for (const auto& spot : cameraSpots) {
        benchmark::RegisterBenchmark((std::string("LevelDraw/") + spot.name).c_str(), levelDraw, spot)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("FillFloor/") + spot.name).c_str(), fillFloor, spot)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("LoadMap", loadMap)->Unit(benchmark::kMillisecond);
}
