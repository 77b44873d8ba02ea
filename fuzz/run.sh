#!/usr/bin/env bash
# Builds the fuzzers of the game's two file readers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), the map reader's and the recording reader's, and runs each over
# its seed corpus for a number of inputs.
#   fuzz/run.sh [RUNS] [extra libFuzzer flags]     e.g. fuzz/run.sh 20000, fuzz/run.sh -1 -max_total_time=1800
# Crashing inputs land in fuzz/crashes/; turn each into a fixture test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-20000}"
shift || true
extra=("$@")
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: skipping the fuzzers" >&2
  exit 0
fi
out=build-fuzz
mkdir -p "$out" fuzz/crashes

# run_fuzzer NAME SEED_FOLDER SOURCES...: builds NAME when a source or header is newer than it,
# then runs it over its own growing corpus and the committed seeds.
run_fuzzer() {
  local name="$1" seeds="$2"
  shift 2
  local bin="$out/$name" corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  if [[ ! -x "$bin" ]] || [[ -n "$(find "$@" "${@/%.cpp/.hpp}" -newer "$bin" 2>/dev/null)" ]]; then
    clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -Isrc "$@" -lz -o "$bin"
  fi
  # The per-input timeout is generous: on a loaded machine a slow input is the machine, not a hang.
  ASAN_OPTIONS=detect_leaks=1 "$bin" -runs="$runs" -max_len=65536 -timeout=60 -rss_limit_mb=2048 \
    -artifact_prefix=fuzz/crashes/ "${extra[@]}" "$corpus" "$seeds" > "$out/last-run-$name.log" 2>&1 ||
    { cat "$out/last-run-$name.log"; exit 1; }
  echo "$name:"
  tail -n 3 "$out/last-run-$name.log"
}

mkdir -p "$out/corpus-map_reader_fuzz"
cp -f Assets/game.tmj tests/fixtures/*.tmj tests/fixtures/*.json "$out/corpus-map_reader_fuzz/" 2>/dev/null || true
run_fuzzer map_reader_fuzz fuzz/seeds fuzz/map_reader_fuzz.cpp src/level/tiled/*.cpp
run_fuzzer recording_reader_fuzz fuzz/seeds-recording fuzz/recording_reader_fuzz.cpp src/core/Recording.cpp
