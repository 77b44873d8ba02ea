#!/usr/bin/env bash
# Lays out the C++ sources as .clang-format at the repository root says.
#   tools/build/format.sh            formats every source of src/, tests/, bench/ and fuzz/ in place
#   tools/build/format.sh --check    changes nothing; lists the files whose layout differs and
#                                    exits 1 when there is any
# Paths after the option (files or folders) narrow it to those.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

check=false
if [[ "${1:-}" == "--check" ]]; then
  check=true
  shift
fi
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "format.sh: $clang_format not found (apt-get install clang-format)" >&2
  exit 2
fi

places=("$@")
if [[ ${#places[@]} -eq 0 ]]; then
  places=(src tests bench fuzz)
fi
mapfile -d '' files < <(find "${places[@]}" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)

if ! $check; then
  if [[ ${#files[@]} -gt 0 ]]; then
    "$clang_format" -i --style=file "${files[@]}"
  fi
  exit 0
fi

differing=0
for file in "${files[@]}"; do
  if ! "$clang_format" --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    differing=$((differing + 1))
  fi
done
if [[ $differing -gt 0 ]]; then
  echo "format.sh: $differing of ${#files[@]} files differ from .clang-format; run tools/build/format.sh to format them" >&2
  exit 1
fi
