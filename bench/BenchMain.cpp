// quillmere_bench: the engine's benchmarks, run from the repository root (the level opens its
// files from Assets/) under a display or Xvfb. Accepts Google Benchmark's usual flags.
#include "FileBenchmarks.hpp"
#include "LevelBenchmarks.hpp"
#include "RatioReporter.hpp"
#include "TickBenchmarks.hpp"

#include <SFML/System/Err.hpp>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // The map loader reports every layer it reads; a thousand loads would bury the figures.
    sf::err().rdbuf(nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerLevelBenchmarks();
    registerTickBenchmarks();
    registerFileBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
