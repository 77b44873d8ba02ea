/*
 * Times the game's Records and Recording code on large files it writes first into a scratch folder
 * per process. Each benchmark function builds its own file before its timed loop and removes the
 * whole folder afterwards, so no benchmark depends on another's leftovers or on the order they run
 * in.
 */
#include "FileBenchmarks.hpp"

#include "core/Records.hpp"
#include "replay/Recording.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int recordCount = 100'000;
constexpr std::size_t recordingBytes = std::size_t{64} << 20;
// Mostly pointer moves, as a played run is: the commonest line and the one the reader parses most.
constexpr int movesPerTick = 3;

fs::path scratch(const std::string& name)
{
    // The process id keeps two benchmark runs at once from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("quillmere_bench_files_" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder / name;
}

// A records file of `count` maps, each with its time at normal difficulty.
fs::path recordsFile(int count)
{
    const fs::path file = scratch("records");
    std::ostringstream console;
    Records records = Records::load(file, console);
    for (int i = 0; i < count; ++i)
        records.offer("/home/player/maps/level_" + std::to_string(i) + ".tmj", "normal", 60.0 + i * 0.01);
    records.save(console);
    return file;
}

void recordsLoad(benchmark::State& state)
{
    const fs::path file = recordsFile(static_cast<int>(state.range(0)));
    std::ostringstream console;
    for (auto _ : state) {
        const Records records = Records::load(file, console);
        benchmark::DoNotOptimize(records.size());
    }
    state.counters["fileMiB"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    fs::remove_all(file.parent_path());
}

// A new best written: the whole file through KeptFile, flushed to the disk, renamed.
void recordsSave(benchmark::State& state)
{
    const fs::path file = recordsFile(static_cast<int>(state.range(0)));
    std::ostringstream console;
    Records records = Records::load(file, console);
    // Starting below level_0's 60.0 and dropping by 0.001 each round, every time offered is lower
    // than any offered before it.
    double seconds = 50.0;
    for (auto _ : state) {
        seconds -= 0.001;
        const Records::Kept kept = records.keep("/home/player/maps/level_0.tmj", "normal", seconds, console);
        benchmark::DoNotOptimize(kept.newBest);
    }
    fs::remove_all(file.parent_path());
}

fs::path recordingFile()
{
    const fs::path file = scratch("long.qrec");
    std::string body = Recording::headerText("1.0.0", 0, {{"keys", "22 0 18 3 57 39"}, {"difficulty", "normal"}});
    std::uint64_t tick = 0;
    // Stops once the body reaches 64 MiB less 4096 bytes (67,104,768 bytes); the last tick's lines
    // can carry it a little past that mark before the end line is added.
    while (body.size() < recordingBytes - 4096) {
        body += Recording::tickLine(tick);
        for (int i = 0; i < movesPerTick; ++i) {
            RecordedEvent move;
            move.event.type = sf::Event::MouseMoved;
            // The coordinates change with the tick, so line lengths vary: tick 2000 gives x 208
            // and y 976, 977 and 978 for its three moves.
            move.event.mouseMove.x = static_cast<int>(tick % 1792);
            move.event.mouseMove.y = static_cast<int>((tick + static_cast<std::uint64_t>(i)) % 1024);
            move.pointer = {move.event.mouseMove.x, move.event.mouseMove.y};
            body += Recording::eventLine(move);
        }
        ++tick;
    }
    // The end line carries the count of ticks written and the checksum of the whole body before
    // it.
    std::ofstream(file, std::ios::binary) << body << Recording::endLine(tick, Recording::checksum(body));
    return file;
}

const std::vector<Recording::GameLineRule> recordingRules = {{"keys", true, nullptr}, {"difficulty", false, nullptr}};

void recordingRead(benchmark::State& state)
{
    const fs::path file = recordingFile();
    for (auto _ : state) {
        const Recording::ReadResult read = Recording::readFile(file.string(), recordingRules);
        // A failed read reports the reader's own error in place of a timing.
        if (!read.ok)
            state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.recording.tickCount);
    }
    state.counters["fileMiB"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    fs::remove_all(file.parent_path());
}

} // namespace

void registerFileBenchmarks()
{
    // Each records benchmark gets its map count as the argument, read back through state.range(0).
    benchmark::RegisterBenchmark("RecordsLoad", recordsLoad)->Arg(recordCount)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RecordsSave", recordsSave)->Arg(recordCount)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RecordingRead/64MiB", recordingRead)->Unit(benchmark::kMillisecond);
}
