#!/bin/sh
# The programs behind the "Check map" and "Play map" commands of quillmere.tiled-project:
#   tiled-command.sh check MAP   quillmere-mapcheck MAP
#   tiled-command.sh play MAP    quillmere --map MAP --windowed --watch (the level follows every save)
#   tiled-command.sh which       prints the two programs it would run
# It runs them from the folder that holds this Assets folder, where the game finds its files.
# The programs are looked for in $QUILLMERE_BIN_DIR, then in a build folder that links this
# Assets folder, then in the repository's build folders (build/ of run.sh, build-tests/ of
# test.sh), then where an install puts them (PREFIX/games and PREFIX/bin for the data in
# PREFIX/share/games/quillmere), then on PATH.
set -eu
assets=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$assets")

program() {
    for folder in "${QUILLMERE_BIN_DIR:-}" "$root" "$root/build" "$root/build-tests" \
                  "$root/../../../games" "$root/../../../bin"; do
        if [ -n "$folder" ] && [ -x "$folder/$1" ] && [ ! -d "$folder/$1" ]; then
            echo "$folder/$1"
            return 0
        fi
    done
    if command -v "$1" >/dev/null 2>&1; then
        command -v "$1"
        return 0
    fi
    echo "tiled-command.sh: $1 not found: build the game (./run.sh) or install it" >&2
    return 1
}

usage() {
    echo "usage: tiled-command.sh check MAP | play MAP | which" >&2
    exit 2
}

[ $# -ge 1 ] || usage
cd "$root"
case "$1" in
    check) [ $# -eq 2 ] || usage; mapcheck=$(program quillmere-mapcheck); exec "$mapcheck" "$2" ;;
    play) [ $# -eq 2 ] || usage; game=$(program quillmere); exec "$game" --map "$2" --windowed --watch ;;
    which) program quillmere-mapcheck; program quillmere ;;
    *) usage ;;
esac
