#pragma once

// Registers the costs of the files the game keeps: the best times read at start-up and written
// after a win, with 100,000 records (a player's few maps are far fewer), and a recording of 64 MiB
// read before a replay starts.
void registerFileBenchmarks();
