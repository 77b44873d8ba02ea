#!/usr/bin/env bash
# Counts the CPU instructions of one level frame with valgrind's callgrind: the shipped level with
# 8 skeletons after a warm-up, UPDATES frames (default 120) for the update (physics included) and
# DRAWS frames (default 20) for the draw submission (the driver's rasterising is left out), each
# reported per frame. The count is the same on every run of the same build, so it compares builds
# on a busy machine. Takes a few minutes.
#   bench/cpu-count.sh [UPDATES [DRAWS]]
# MAP=large counts the same on the shipped map repeated 6 x 6 (MAP=path: any other map).
# CAMERA=X,Y draws through the benchmark's camera centred there instead of the player's, so the
# draw of one spot compares across maps (the benchmark's spots: 800,672 1600,1024 2304,1120).
# It builds build-bench first (BUILD=dir picks another folder); KEEP=dir keeps callgrind's files
# there for callgrind_annotate.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
updates="${1:-120}"
draws="${2:-20}"
build="${BUILD:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCH=ON >/dev/null
cmake --build "$build" --target quillmere_cpu_count quillmere_large_map -j "$(nproc)" >/dev/null
map="${MAP:-game.tmj}"
[[ "$map" == large ]] && map="$(cd "$build" && pwd)/maps/game6x6.tmj"

if [[ -n "${KEEP:-}" ]]; then
  out="$KEEP"
  mkdir -p "$out"
else
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
# Only the main thread is counted: the sound streams and the mixer run on threads of their own
# that wake by the clock, so what they do in a given frame differs from run to run. The driver
# rasterises on the main thread too (LP_NUM_THREADS=0), where it is left out of the count.
# Shaders are compiled afresh on every run, not taken from the driver's cache on disk.
run=(env ALSOFT_DRIVERS=null LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
     --separate-threads=yes --callgrind-out-file="$out/callgrind.out" "$build/bench/quillmere_cpu_count" "$updates" "$draws" 8 "$map" ${CAMERA:+"$CAMERA"})
if [[ -z "${DISPLAY:-}" ]]; then
  xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}" >"$out/log" 2>&1
else
  "${run[@]}" >"$out/log" 2>&1
fi

total() { awk '/^(summary|totals):/ {print $2; exit}' "$1"; }
update="$(total "$out/callgrind.out.1-01")"
draw="$(total "$out/callgrind.out.2-01")"
echo "callgrind, map $map, 8 skeletons, $updates updates, $draws draws, camera ${CAMERA:-following the player}"
echo "update + physics: $((update / updates)) instructions per frame"
echo "draw submission:  $((draw / draws)) instructions per frame"
