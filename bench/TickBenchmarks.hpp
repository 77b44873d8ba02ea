#pragma once

// Registers the cost of one drawn frame of the level, with 8 and 128 skeletons (a tick's cost is
// the level benchmarks' "LevelUpdate").
void registerTickBenchmarks();
