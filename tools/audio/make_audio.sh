#!/usr/bin/env bash
# Rebuilds every QUILLMERE sound effect and music loop from the synthesis
# scripts in this folder, then prints the level/format check.
#
#   Assets/Sounds/*.wav  <- make_sfx.py   (mono, 16-bit, 44100 Hz)
#   Assets/Music/*.mp3   <- make_music.py (stereo, 44100 Hz, 192 kbit/s)
#
# Usage: tools/audio/make_audio.sh          (from anywhere; takes a few minutes)
# Needs Debian's /usr/bin/python3 with python3-numpy, plus lame (and sox for
# frequency plots). Output is deterministic: same bytes on every run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
py=/usr/bin/python3
"$py" "$here/make_sfx.py" "$root/Assets/Sounds"
"$py" "$here/make_music.py" "$root/Assets/Music"
"$py" "$here/check_audio.py" "$root"
