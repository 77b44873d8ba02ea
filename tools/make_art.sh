#!/usr/bin/env bash
# Rebuilds all of QUILLMERE's pictures, its font and its level map under Assets/
# (deterministic: same bytes on every run) and checks them. See tools/art/make_all.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's python3 carries PIL, numpy and fontTools; another python3 may come first on PATH.
py=/usr/bin/python3
[[ -x "$py" ]] || py="$(command -v python3)"
exec "$py" "$here/art/make_all.py" "$@"
