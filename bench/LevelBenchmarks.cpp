// The level's costly paths on the shipped map and on the same map repeated 6 x 6 (the suffix
// "/6x6"): the frame update with a growing number of skeletons, the physics step on its own, path
// finding, drawing and loading the map; and a map of 1000 x 1000 tiles loaded and played.
#include "LevelBenchmarks.hpp"

#include "Allocations.hpp"
#include "LevelScene.hpp"
#include "core/AssetManager.hpp"
#include "enemies/WayFinderCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"
#include "objects/RenderCP.hpp"
#include "physics/Physics.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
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
constexpr int hugeMapSkeletons = 8;
constexpr double bytesPerMegabyte = 1024. * 1024.;

struct MapCase {
    const char* suffix; // added to the benchmark's name
    const char* file;
    LevelScene::Placement placement = LevelScene::Placement::shippedArea;
};
const MapCase shippedMap = {"", "game.tmj"};
const MapCase largeMap = {"/6x6", QUILLMERE_LARGE_MAP};
// The 6 x 6 map with the skeletons spread over all of it: path finding must cost what the
// skeletons do, not how far the map reaches.
const MapCase spreadMap = {"/6x6-spread", QUILLMERE_LARGE_MAP, LevelScene::Placement::wholeMap};
const MapCase hugeMap = {"/1000x1000", QUILLMERE_HUGE_MAP};
// A crowd far beyond what the shipped spawners release, on the large maps.
constexpr int crowdSkeletons = 1000;
// Archers shooting at once on the 6 x 6 map.
constexpr int benchArchers = 100;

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
    WayFinderCP::Cell start; // (column, row)
    WayFinderCP::Cell goal;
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

// kind: the enemies' kind ("Archer": skeleton archers drawing and shooting at the player from
// every side, their arrows in the air); empty: the shipped spawners' skeletons.
void levelUpdate(benchmark::State& state, int skeletons, const MapCase& map, const char* kind)
{
    LevelScene scene(skeletons, map.file, map.placement, kind);
    runFrames(scene, warmUpFrames);
    int frame = 0;
    // The heap allocations of the timed ticks alone: a rewind puts the skeletons back untimed.
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = heapAllocations();
        scene.frame();
        allocations += heapAllocations() - before;
        if (++frame % framesPerRound == 0) {
            state.PauseTiming();
            scene.rewind();
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / std::max(frame, 1);
    state.counters["skeletons"] = skeletons;
    if (skeletons > 0)
        state.counters["per_skeleton"] =
            benchmark::Counter(skeletons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void physicsStep(benchmark::State& state, int skeletons, void (*step)(float, const ObjectList&), const char* map)
{
    LevelScene scene(skeletons, map);
    runFrames(scene, warmUpFrames);
    const ObjectList objects = scene.level().world.list();
    // The level's own rules, the boss's heart among them, as when the level steps itself.
    const PhysicsWorld::Scope inTheLevel(scene.level().physics);
    for (auto _ : state)
        step(frameSeconds, objects);
    state.counters["objects"] = static_cast<double>(objects.size());
}

WayFinderCP::Grid shippedGrid(const GameplayState& level)
{
    constexpr int wallMark = 100;
    WayFinderCP::Grid grid(static_cast<std::size_t>(level.builder.gridSize.first),
                           std::vector<int>(static_cast<std::size_t>(level.builder.gridSize.second), 0));
    for (const auto& [row, column] : level.builder.blockedCells)
        grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = wallMark;
    return grid;
}

void findPath(benchmark::State& state, const PathCase& path)
{
    LevelScene scene(0);
    const WayFinderCP::Grid grid = shippedGrid(scene.level());
    std::size_t length = 0;
    for (auto _ : state) {
        const WayFinderCP::Path found = WayFinderCP::findPath(grid, path.start, path.goal);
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
    for (const auto& object : level.world.list())
        for (const auto& layer : object->getComponents<LayerCP>())
            for (std::size_t tile = 0; tile < layer->tiles.size(); ++tile)
                if (LayerCP::isVisible(layer->tiles[tile].corner, layer->tileExtent(tile), view)) {
                    ++count;
                    break;
                }
    return count;
}

// The level drawn into a 1920 x 1080 texture, its view centred on `centre` (where the level's camera
// stands when none), after the frames that start it; answers the view drawn with, or none without a
// texture.
std::optional<sf::View> drawLevel(benchmark::State& state, LevelScene& scene, std::optional<sf::Vector2f> centre)
{
    runFrames(scene, warmUpFrames);
    sf::RenderTexture target;
    if (!target.create(targetWidth, targetHeight)) {
        state.SkipWithError("no render texture");
        return std::nullopt;
    }
    target.setView(scene.cameraAt(centre ? *centre : scene.level().camera.getCenter()));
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
    state.counters["draw_calls"] =
        benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    return target.getView();
}

void levelDraw(benchmark::State& state, const CameraSpot& spot, const char* map)
{
    LevelScene scene(8, map);
    if (const auto view = drawLevel(state, scene, spot.centre))
        state.counters["layers"] = visibleLayers(scene.level(), *view);
}

// A level of the campaign drawn where its camera stands once the level has run a while from its
// start: the graves have begun to raise their skeletons.
void campaignLevelDraw(benchmark::State& state, const char* map)
{
    LevelScene scene(0, map);
    if (drawLevel(state, scene, std::nullopt))
        state.counters["objects"] = static_cast<double>(scene.level().world.list().size());
}

// A screen-sized picture drawn pixel for pixel `times` times a frame, with the blend mode given.
void drawScreenPictures(benchmark::State& state, const sf::Image& screenImage, int times, const sf::BlendMode& blend)
{
    sf::Texture screenTexture;
    sf::RenderTexture target;
    if (!screenTexture.loadFromImage(screenImage) || !target.create(targetWidth, targetHeight)) {
        state.SkipWithError("no render texture");
        return;
    }
    // The target's own view maps one world pixel to one screen pixel.
    const sf::Sprite screen(screenTexture);
    for (int i = 0; i < warmUpDraws; ++i) {
        target.draw(screen, blend);
        finishDrawing(target);
    }
    for (auto _ : state) {
        target.clear(clearColour);
        for (int time = 0; time < times; ++time)
            target.draw(screen, blend);
        finishDrawing(target);
    }
}

// What the screen costs at the least when every tile layer is drawn: a picture the size of the
// screen, drawn pixel for pixel, once for every layer the level shows there. The picture is the
// tile sheet repeated, so the texture reads are of the same kind as the level's.
void fillFloor(benchmark::State& state, const CameraSpot& spot)
{
    LevelScene scene(0);
    const int layers = visibleLayers(scene.level(), scene.cameraAt(spot.centre));
    if (scene.level().builder.tilesetTextures.empty()) {
        state.SkipWithError("no tileset");
        return;
    }
    const sf::Image sheet = scene.level().builder.tilesetTextures.begin()->second->copyToImage();
    sf::Image screenImage;
    screenImage.create(targetWidth, targetHeight);
    for (unsigned int y = 0; y < targetHeight; y += sheet.getSize().y)
        for (unsigned int x = 0; x < targetWidth; x += sheet.getSize().x)
            screenImage.copy(sheet, x, y);
    drawScreenPictures(state, screenImage, layers, sf::BlendAlpha);
    state.counters["layers"] = layers;
}

// The physical limit of a frame: one opaque screen-sized picture, written without blending.
void fillOnePicture(benchmark::State& state)
{
    sf::Image screenImage;
    screenImage.create(targetWidth, targetHeight, sf::Color(90, 120, 60));
    // Some texture to read, as the ground's composed pictures have.
    for (unsigned int y = 0; y < targetHeight; ++y)
        for (unsigned int x = 0; x < targetWidth; ++x)
            if ((x / 4 + y / 4) % 2 == 0)
                screenImage.setPixel(x, y, sf::Color(70, 100, 50));
    drawScreenPictures(state, screenImage, 1, sf::BlendNone);
}

// The memory the process holds, from the kernel's count of resident pages.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0., resident = 0.;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / bytesPerMegabyte;
}

std::size_t tileCount(GameplayState& level)
{
    std::size_t count = 0;
    for (const auto& object : level.world.list())
        for (const auto& layer : object->getComponents<LayerCP>())
            count += layer->tiles.size();
    return count;
}

// The 1000 x 1000 map built into a level (loaded, every component initialised), the memory it
// takes, then a few frames played and drawn: once, as a check with figures, not a statistic.
void hugeLevel(benchmark::State& state)
{
    for (auto _ : state) {
        const double before = residentMegabytes();
        const auto start = std::chrono::steady_clock::now();
        LevelScene scene(hugeMapSkeletons, hugeMap.file);
        const std::chrono::duration<double> built = std::chrono::steady_clock::now() - start;
        const double after = residentMegabytes();
        runFrames(scene, warmUpFrames);
        sf::RenderTexture target;
        if (!target.create(targetWidth, targetHeight)) {
            state.SkipWithError("no render texture");
            return;
        }
        target.setView(scene.cameraAt(cameraSpots[0].centre));
        scene.level().drawTo(target);
        finishDrawing(target);
        state.counters["build_s"] = built.count();
        state.counters["resident_MB"] = after - before;
        state.counters["tiles"] = static_cast<double>(tileCount(scene.level()));
        state.counters["objects"] = static_cast<double>(scene.level().world.list().size());
        state.counters["drawn_MB"] = residentMegabytes() - before;
    }
}

void loadMap(benchmark::State& state, const char* map)
{
    LevelScene scene(0, map);
    GameplayState loader;
    loader.window = scene.level().window;
    loader.builder.animationFrames = scene.level().builder.animationFrames;
    for (auto _ : state) {
        state.PauseTiming();
        loader.world.clear();
        state.ResumeTiming();
        loader.loadMap(map, sf::Vector2f(0.f, 0.f));
    }
    state.counters["objects"] = static_cast<double>(loader.world.list().size());
}

// From one level of the campaign to the next as "Next level" makes it: the level screen left (its
// world let go) and entered again on the next level's map (its music opened, its sounds and map
// read, its objects built and started), with the texture store as the end screen leaves it.
void levelChange(benchmark::State& state, const char* from, const char* to)
{
    LevelScene scene(0);
    GameplayState& level = scene.level();
    for (auto _ : state) {
        state.PauseTiming();
        level.exit();
        level.mapFile = from;
        level.init(*level.window);
        level.exit();
        AssetManager::clear();
        level.mapFile = to;
        state.ResumeTiming();
        level.init(*level.window);
    }
    state.counters["objects"] = static_cast<double>(level.world.list().size());
}

} // namespace

void registerLevelBenchmarks()
{
    auto named = [](const std::string& name, const MapCase& map) { return name + map.suffix; };
    for (const MapCase* map : {&shippedMap, &largeMap, &spreadMap})
        for (int skeletons : skeletonCounts)
            benchmark::RegisterBenchmark(named("LevelUpdate/" + std::to_string(skeletons), *map).c_str(), levelUpdate,
                                         skeletons, *map, "")
                ->Unit(benchmark::kMicrosecond);
    for (const MapCase* map : {&largeMap, &spreadMap})
        benchmark::RegisterBenchmark(named("LevelUpdate/" + std::to_string(crowdSkeletons), *map).c_str(), levelUpdate,
                                     crowdSkeletons, *map, "")
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(named("ArcherUpdate/" + std::to_string(benchArchers), largeMap).c_str(), levelUpdate,
                                 benchArchers, largeMap, "Archer")
        ->Unit(benchmark::kMicrosecond);
    for (int skeletons : skeletonCounts) {
        benchmark::RegisterBenchmark(("PhysicsStep/" + std::to_string(skeletons)).c_str(), physicsStep, skeletons,
                                     &stepPhysics, shippedMap.file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PhysicsLiteral/" + std::to_string(skeletons)).c_str(), physicsStep, skeletons,
                                     &stepPhysicsLiteral, shippedMap.file)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(named("PhysicsStep/8", largeMap).c_str(), physicsStep, 8, &stepPhysics, largeMap.file)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(named("PhysicsLiteral/8", largeMap).c_str(), physicsStep, 8, &stepPhysicsLiteral,
                                 largeMap.file)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& path : pathCases)
        benchmark::RegisterBenchmark((std::string("FindPath/") + path.name).c_str(), findPath, path)
            ->Unit(benchmark::kMicrosecond);
    for (const auto& spot : cameraSpots) {
        for (const MapCase& map : {shippedMap, largeMap})
            benchmark::RegisterBenchmark(named(std::string("LevelDraw/") + spot.name, map).c_str(), levelDraw, spot,
                                         map.file)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("FillFloor/") + spot.name).c_str(), fillFloor, spot)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("FillFloor/one-picture", fillOnePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const MapCase& map : {shippedMap, largeMap})
        benchmark::RegisterBenchmark(named("LoadMap", map).c_str(), loadMap, map.file)->Unit(benchmark::kMillisecond);
    const char* const campaign[] = {"crypt_door.tmj", "narrow_ways.tmj", "ring_of_graves.tmj", "game.tmj"};
    for (const char* map : campaign)
        benchmark::RegisterBenchmark((std::string("LevelDraw/campaign/") + map).c_str(), campaignLevelDraw, map)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (std::size_t i = 0; i + 1 < std::size(campaign); ++i)
        benchmark::RegisterBenchmark((std::string("LevelChange/") + campaign[i + 1]).c_str(), levelChange, campaign[i],
                                     campaign[i + 1])
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark(named("HugeLevel", hugeMap).c_str(), hugeLevel)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
}
