#pragma once

// Registers the level's benchmarks (update, physics, path finding, drawing, map loading).
void registerLevelBenchmarks();
