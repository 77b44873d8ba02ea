#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test through CTest
# (under Xvfb when there is no display: textures and windows need an X server).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/setup.sh
# A warning in the game's own sources fails the build (the tests keep theirs as warnings).
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_TESTS=ON -DQUILLMERE_WERROR=ON >/dev/null
cmake --build build-tests -j "$(nproc)"
# No sound card on CI machines: OpenAL plays into a null device.
export ALSOFT_DRIVERS=null
ctest_cmd=(ctest --test-dir build-tests --output-on-failure --timeout 900 -j 2)
# -noreset: an X server that resets whenever its last client leaves refuses the connections
# that arrive meanwhile, which makes windows fail to open at random when tests start and stop.
if [[ -z "${DISPLAY:-}" ]]; then
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${ctest_cmd[@]}"
else
  "${ctest_cmd[@]}"
fi
