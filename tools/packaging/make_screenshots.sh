#!/usr/bin/env bash
# Takes the README's screenshots from the real game under Xvfb: the title menu, the level a
# moment after "Start", a fight next to the boss and the victory screen. The last two play
# copies of the shipped map (made in a scratch folder with --map): the hero starts beside the
# boss, and for the victory the boss has 1 health point and the hero swings once.
# Needs a built game (cmake --build build), xvfb-run, xdotool and ImageMagick's import.
#
# Run:  tools/packaging/make_screenshots.sh [BUILD_DIR]   (default: build)
# Writes docs/screenshots/{title,level,boss,victory}.png at 960 x 540.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
game="$build/quillmere"
out="$root/docs/screenshots"
scratch="$(mktemp -d /tmp/quillmere_shots_XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"
# The maps name their tileset and object templates by paths beside them: the copies live in a
# copy of Assets/.
cp -r "$root/Assets" "$scratch/maps"

# The shipped map with the hero moved next to the boss (and, for the victory, a weak boss).
/usr/bin/python3 - "$root/Assets/game.tmj" "$scratch/maps" <<'PY'
import json, os, sys
source, folder = sys.argv[1], sys.argv[2]

def kind(o):
    named = next((p["value"] for p in o.get("properties", []) if p["name"] == "ObjectGroup"), "")
    return named or os.path.splitext(os.path.basename(o.get("template", "")))[0]

for name, boss_health in (("boss", None), ("victory", 1)):
    level = json.load(open(source))
    objects = [o for layer in level["layers"] for o in layer.get("objects", [])]
    boss = next(o for o in objects if kind(o) == "Boss")
    hero = next(o for o in objects if kind(o) == "Player")
    hero["x"], hero["y"] = boss["x"] - 110, boss["y"] + 8
    if boss_health is not None:
        # One point of health, and no guard against the one swing.
        properties = [p for p in boss.get("properties", []) if p["name"] not in ("Health", "Guarded")]
        properties.append({"name": "Health", "type": "int", "value": boss_health})
        properties.append({"name": "Guarded", "type": "bool", "value": False})
        boss["properties"] = properties
    json.dump(level, open("%s/%s.tmj" % (folder, name), "w"))
PY

# Plays one script of xdotool steps on a fresh 1920 x 1080 display; $1 is the game's arguments.
play() {
  local arguments="$1" steps="$2"
  cat > "$scratch/play.sh" <<SH
cd "$scratch"
"$game" $arguments > "$scratch/out.txt" 2>&1 &
pid=\$!
xdotool search --sync --name 'QUILLMERE - ' > /dev/null
sleep 1.5
$steps
xdotool key Escape
wait \$pid
SH
  ALSOFT_DRIVERS=null timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" sh "$scratch/play.sh"
}

shot() { echo "import -window root '$scratch/$1.png'"; }

play "" "$(shot title); xdotool mousemove --sync 960 590; sleep 0.3; xdotool click 1; sleep 1;
  xdotool keydown d; sleep 1.2; xdotool keyup d; xdotool keydown s; sleep 0.6; xdotool keyup s; sleep 1; $(shot level)"
play "--map '$scratch/maps/boss.tmj'" "sleep 2.6; $(shot boss)"
play "--map '$scratch/maps/victory.tmj'" "xdotool keydown d; sleep 0.15; xdotool keyup d;
  xdotool key alt; sleep 3; $(shot victory)"

for name in title level boss victory; do
  /usr/bin/python3 -c "
import sys
from PIL import Image
Image.open(sys.argv[1]).convert('RGB').resize((960, 540), Image.LANCZOS).save(sys.argv[2], optimize=True)
" "$scratch/$name.png" "$out/$name.png"
  echo "docs/screenshots/$name.png"
done
