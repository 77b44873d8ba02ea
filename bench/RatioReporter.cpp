#include "RatioReporter.hpp"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double frameSeconds60Hz = 1.0 / 60.0;
constexpr double milli = 1e3;
constexpr double percent = 100.0;
const int updateSkeletons[] = {8, 32, 128};
const char* const cameraSpots[] = {"start", "centre", "boss"};

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const auto& run : reports) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        Figure figure;
        // Benchmarks timed by the wall clock (drawing, which the driver's threads finish) report
        // the same value for both; the others are compared by CPU time, which others' load
        // disturbs less.
        const double perIteration = run.GetAdjustedCPUTime();
        figure.seconds = perIteration / benchmark::GetTimeUnitMultiplier(run.time_unit);
        figure.cpuSeconds = figure.seconds;
        if (run.run_name.time_type.find("real_time") != std::string::npos)
            figure.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [name, counter] : run.counters)
            figure.counters[name] = counter.value;
        // Others' load only ever adds time: of several repetitions the fastest is kept. Memory
        // is another matter: a repetition after the first finds the heap already grown, so the
        // largest figure is kept.
        auto known = figures.find(run.run_name.function_name);
        if (known != figures.end())
            for (auto& [name, value] : figure.counters)
                if (name.size() > 3 && name.compare(name.size() - 3, 3, "_MB") == 0)
                    value = std::max(value, known->second.counters[name]);
        // The least CPU time is kept on its own: the repetition with the least wall time is not
        // always the one with the least CPU time.
        if (known != figures.end())
            figure.cpuSeconds = std::min(figure.cpuSeconds, known->second.cpuSeconds);
        if (known == figures.end() || figure.seconds < known->second.seconds)
            figures[run.run_name.function_name] = figure;
        else {
            known->second.cpuSeconds = figure.cpuSeconds;
            for (const auto& [name, value] : figure.counters)
                if (name.size() > 3 && name.compare(name.size() - 3, 3, "_MB") == 0)
                    known->second.counters[name] = value;
        }
    }
}

const RatioReporter::Figure* RatioReporter::find(const std::string& name) const
{
    auto found = figures.find(name);
    return found == figures.end() ? nullptr : &found->second;
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nRatios of this run\n");

    const Figure* eight = find("LevelUpdate/8");
    if (eight)
        std::printf("  level update + physics, 8 skeletons: %.3f ms = %.2f%% of a 60 Hz frame\n",
                    eight->seconds * milli, eight->seconds / frameSeconds60Hz * percent);
    const Figure* none = find("LevelUpdate/0");
    for (int count : updateSkeletons) {
        const Figure* figure = find("LevelUpdate/" + std::to_string(count));
        if (!figure || !eight)
            continue;
        const double perSkeleton = figure->seconds / count / (eight->seconds / 8);
        std::printf("  per-skeleton frame time, %d skeletons / 8 skeletons: %.2f", count, perSkeleton);
        if (none) {
            // The cost a skeleton adds, without the level's fixed share.
            const double added = (figure->seconds - none->seconds) / count;
            const double addedAtEight = (eight->seconds - none->seconds) / 8;
            std::printf("  (added per skeleton: %.2f)", added / addedAtEight);
        }
        std::printf("\n");
    }

    for (int count : {0, 8, 32, 128}) {
        const Figure* pass = find("PhysicsStep/" + std::to_string(count));
        const Figure* literal = find("PhysicsLiteral/" + std::to_string(count));
        if (pass && literal)
            std::printf("  physics, %d skeletons: literal sub-steps / one pass = %.1f\n", count,
                        literal->seconds / pass->seconds);
    }

    for (const char* map : {"", "/6x6"})
        for (const char* spot : cameraSpots) {
            const Figure* draw = find(std::string("LevelDraw/") + spot + map);
            const Figure* floor = find(std::string("FillFloor/") + spot);
            if (!draw || !floor)
                continue;
            std::printf("  level draw at %s%s: %.2f ms (%.2f ms CPU), fill floor (%g layers) %.2f ms, ratio %.2f, "
                        "%g draw calls\n",
                        spot, map, draw->seconds * milli, draw->cpuSeconds * milli,
                        floor->counters.count("layers") ? floor->counters.at("layers") : 0., floor->seconds * milli,
                        draw->seconds / floor->seconds,
                        draw->counters.count("draw_calls") ? draw->counters.at("draw_calls") : 0.);
        }

    // The level's draw against the least a frame can cost: one opaque screen-sized picture.
    if (const Figure* one = find("FillFloor/one-picture")) {
        std::printf("  one opaque screen-sized picture: %.2f ms\n", one->seconds * milli);
        for (const char* map : {"", "/6x6"})
            for (const char* spot : cameraSpots)
                if (const Figure* draw = find(std::string("LevelDraw/") + spot + map))
                    std::printf("  level draw at %s%s / one picture: %.2f\n", spot, map, draw->seconds / one->seconds);
    }

    // The same work on the map repeated 6 x 6 (36 times the tiles and walls, the same actors and
    // the same view) over the shipped map: 1 is a frame that does not notice the map's size.
    std::printf("\n6 x 6 map over the shipped map\n");
    auto scale = [&](const std::string& name, bool cpu) {
        const Figure* shipped = find(name);
        const Figure* large = find(name + "/6x6");
        if (!shipped || !large)
            return;
        const double a = cpu ? shipped->cpuSeconds : shipped->seconds;
        const double b = cpu ? large->cpuSeconds : large->seconds;
        std::printf("  %s%s: %.3f ms -> %.3f ms, ratio %.2f\n", name.c_str(), cpu ? " (CPU)" : "", a * milli, b * milli,
                    b / a);
    };
    for (int count : {0, 8, 32, 128})
        scale("LevelUpdate/" + std::to_string(count), false);
    scale("PhysicsStep/8", false);
    for (const char* spot : cameraSpots)
        scale(std::string("LevelDraw/") + spot, true);
    scale("LoadMap", false);
    if (const Figure* busy = find("LevelUpdate/128/6x6"))
        std::printf("  level update with 128 skeletons on the 6 x 6 map: %.3f ms\n", busy->seconds * milli);
    if (const Figure* archers = find("ArcherUpdate/100/6x6"))
        std::printf("  level update with 100 archers shooting on the 6 x 6 map: %.3f ms (at most 1 ms)\n",
                    archers->seconds * milli);
    // Skeletons spread over the whole 6 x 6 map, most of them far from the player.
    for (int count : {8, 32, 128}) {
        const Figure* shipped = find("LevelUpdate/" + std::to_string(count));
        const Figure* spread = find("LevelUpdate/" + std::to_string(count) + "/6x6-spread");
        if (shipped && spread)
            std::printf("  LevelUpdate/%d, skeletons spread over the 6 x 6 map: %.3f ms -> %.3f ms, ratio %.2f\n",
                        count, shipped->seconds * milli, spread->seconds * milli, spread->seconds / shipped->seconds);
    }
    for (const char* map : {"/6x6", "/6x6-spread"})
        if (const Figure* crowd = find(std::string("LevelUpdate/1000") + map))
            std::printf("  level update with 1000 skeletons%s: %.3f ms\n", map, crowd->seconds * milli);

    if (const Figure* huge = find("HugeLevel/1000x1000")) {
        auto counter = [&](const char* name) { return huge->counters.count(name) ? huge->counters.at(name) : 0.; };
        std::printf("\n1000 x 1000 tiles: built in %.2f s (%g tiles, %g objects), %.0f MB resident after "
                    "loading, %.0f MB after playing and drawing\n",
                    counter("build_s"), counter("tiles"), counter("objects"), counter("resident_MB"),
                    counter("drawn_MB"));
    }
}
