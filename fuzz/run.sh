#!/usr/bin/env bash
# Builds the fuzzers of the game's two file readers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each over its seed corpus for a number of inputs: the map
# reader's and checker's (our maps, the JSON and TMX fixtures and the seeds here, some of which
# carry external tilesets and templates in either format) and the recording reader's.
#   fuzz/run.sh [RUNS] [extra libFuzzer flags]     e.g. fuzz/run.sh 20000, fuzz/run.sh -1 -max_total_time=1800
# Crashing inputs land in fuzz/crashes/; turn each into a fixture test. Without clang and its
# libFuzzer runtime (tools/setup.sh installs both) this fails: a skipped fuzzer would pass unseen.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-20000}"
shift || true
extra=("$@")
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: run tools/setup.sh (it installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
out=build-fuzz
mkdir -p "$out" fuzz/crashes
export ASAN_OPTIONS=detect_leaks=1

# run_fuzzer NAME SEED_FOLDER MAX_LEN SOURCES...: builds NAME when a source or its header is newer
# than it, then runs it over its own growing corpus and the committed seeds.
run_fuzzer() {
  local name="$1" seeds="$2" max_len="$3"
  shift 3
  local bin="$out/$name" corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  if [[ ! -x "$bin" ]] || [[ -n "$(find "$@" "${@/%.cpp/.hpp}" -newer "$bin" 2>/dev/null)" ]]; then
    if ! clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -Isrc "$@" -lz -lzstd -lpugixml -o "$bin"; then
      echo "the fuzzer $name could not be built (see above); tools/setup.sh installs clang and libclang-rt-14-dev (libFuzzer)" >&2
      exit 1
    fi
  fi
  # The per-input timeout is generous: on a loaded machine a slow input is the machine, not a hang.
  "$bin" -runs="$runs" -max_len="$max_len" -timeout=60 -rss_limit_mb=2048 -artifact_prefix=fuzz/crashes/ \
    "${extra[@]}" "$corpus" "$seeds" > "$out/last-run-$name.log" 2>&1 ||
    { cat "$out/last-run-$name.log"; exit 1; }
  echo "$name:"
  tail -n 3 "$out/last-run-$name.log"
}

mkdir -p "$out/corpus-map_reader_fuzz"
cp -f Assets/game.tmj tests/fixtures/*.tmj tests/fixtures/*.tmx "$out/corpus-map_reader_fuzz/" 2>/dev/null || true
# Map inputs up to 1 MiB: the reader's own limits start above that, so the fuzzer meets them only
# through counts and sizes written in the file.
run_fuzzer map_reader_fuzz fuzz/seeds 1048576 fuzz/map_reader_fuzz.cpp src/map/*.cpp -lsfml-system
run_fuzzer recording_reader_fuzz fuzz/seeds-recording 65536 fuzz/recording_reader_fuzz.cpp src/replay/Recording.cpp \
  src/app/RecordedSettings.cpp src/characters/GameSettings.cpp src/core/Settings.cpp src/core/Locator.cpp \
  src/core/KeptFile.cpp src/core/PrintableText.cpp src/app/RecordedMap.cpp \
  src/core/PadLayout.cpp
