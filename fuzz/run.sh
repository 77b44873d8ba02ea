#!/usr/bin/env bash
# Builds the map reader's and checker's fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it over the seed corpus (our maps, fixtures and the seeds
# here, some of which carry external tilesets and templates) for a number of inputs.
#   fuzz/run.sh [RUNS] [extra libFuzzer flags]     e.g. fuzz/run.sh 20000, fuzz/run.sh -1 -max_total_time=1800
# Crashing inputs land in fuzz/crashes/; turn each into a fixture test. Without clang and its
# libFuzzer runtime (tools/setup.sh installs both) this fails: a skipped fuzzer would pass unseen.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-20000}"
shift || true
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: run tools/setup.sh (it installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
out=build-fuzz
mkdir -p "$out" "$out/corpus" fuzz/crashes
bin="$out/map_reader_fuzz"
srcs=(fuzz/map_reader_fuzz.cpp src/level/tiled/*.cpp src/level/MapChecker.cpp)
if [[ ! -x "$bin" ]] || [[ -n "$(find "${srcs[@]}" src/level/tiled/*.hpp src/level/MapChecker.hpp -newer "$bin" 2>/dev/null)" ]]; then
  if ! clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -Isrc "${srcs[@]}" -lz -lzstd -o "$bin"; then
    echo "the fuzzer could not be built (see above); tools/setup.sh installs clang and libclang-rt-14-dev (libFuzzer)" >&2
    exit 1
  fi
fi
cp -f Assets/game.tmj tests/fixtures/*.tmj "$out/corpus/" 2>/dev/null || true
export ASAN_OPTIONS=detect_leaks=1
# Inputs up to 1 MiB: the reader's own limits start above that, so the fuzzer meets them only
# through counts and sizes written in the file. The per-input timeout is generous: on a loaded
# machine a slow input is the machine, not a hang.
"$bin" -runs="$runs" -max_len=1048576 -timeout=60 -rss_limit_mb=2048 -artifact_prefix=fuzz/crashes/ \
  "$@" "$out/corpus" fuzz/seeds > "$out/last-run.log" 2>&1 || { cat "$out/last-run.log"; exit 1; }
tail -n 3 "$out/last-run.log"
