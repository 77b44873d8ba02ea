#!/usr/bin/env bash
# Fails when a file of the engine (src/core, src/objects, src/physics) includes a header of the
# game (level, player, enemies, boss, screens), by any path. The build runs this before it
# compiles the engine; the engine's include folder holds only the engine's own headers besides.
#   tools/build/check_layers.sh [source folder]
set -euo pipefail
src="${1:-$(dirname "${BASH_SOURCE[0]}")/../../src}"
game='(level|player|enemies|boss|screens|mapcheck)/'
found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]([^\">]*/)?${game}" \
          "$src/core" "$src/objects" "$src/physics" || true)
if [[ -n "$found" ]]; then
  echo "The engine must not include the game's headers:" >&2
  echo "$found" >&2
  exit 1
fi
