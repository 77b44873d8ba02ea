#!/usr/bin/env bash
# Installs what is missing, builds the game and its map checker (Release; Tiled's "Check map"
# runs the checker) and starts the game; arguments go to the game (./run.sh --windowed, --help).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_TESTS=OFF >/dev/null
cmake --build build --target quillmere quillmere-mapcheck -j "$(nproc)"
needs_display=1
for argument in "$@"; do
  [[ "$argument" == --help || "$argument" == -h || "$argument" == --version ]] && needs_display=0
done
if ((needs_display)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "QUILLMERE needs a display. Start it from a desktop session, or under Xvfb:" >&2
  echo "  xvfb-run -a -s \"-screen 0 1920x1080x24\" ./build/quillmere" >&2
  exit 1
fi
exec ./build/quillmere "$@"
