#!/usr/bin/env bash
# The style gates: clang-format over the whole tree, the rule of the rooms
# over src/ (scripts/check_rooms.py: which room includes which, no host
# header or host call outside src/platform and src/main.cpp), then clang-tidy
# (the checks of .clang-tidy, every finding an error) over the sources changed
# since the merge base with main. Needs build/ci/compile_commands.json, which
# the ci preset writes. VK_BASE names another base; with --all (as CI runs it,
# on a clean clone where nothing differs from main) or with no base to be
# found, every source under src/ is checked.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
((jobs > 6)) && jobs=6

echo "clang-format: every C++ file of the tree"
git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run -Werror

echo "rooms: the includes and host calls of src/ against the rule"
python3 scripts/check_rooms.py

base=""
all=false
[ "${1:-}" = "--all" ] && all=true
$all || for ref in "${VK_BASE:-}" main origin/main; do
  [ -n "$ref" ] && base=$(git merge-base HEAD "$ref" 2>/dev/null) && break
  base=""
done

if [ -n "$base" ]; then
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'src/*.hpp')
else
  mapfile -t changed < <(git ls-files 'src/*.cpp' 'src/*.hpp')
fi

# The units to check: the changed sources, and for a changed header every
# source that includes it, which also reports the header's own findings.
units=()
header_filter=""
for file in "${changed[@]}"; do
  case "$file" in
    *.cpp) units+=("$file") ;;
    *.hpp)
      header_filter+="${header_filter:+|}^$PWD/${file//./\\.}$"
      mapfile -t -O "${#units[@]}" units < <(git grep -l -F "#include \"${file#src/}\"" -- 'src/*.cpp')
      ;;
  esac
done
mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u | sed '/^$/d')

if ((${#units[@]} == 0)); then
  echo "clang-tidy: no source changed since ${base:-the start}"
  exit 0
fi
echo "clang-tidy: ${#units[@]} sources changed since ${base:0:12}"
printf '%s\0' "${units[@]}" |
  xargs -0 -P "$jobs" -n 4 clang-tidy -p build/ci --quiet --warnings-as-errors='*' \
    --extra-arg=-Wno-unknown-warning-option \
    ${header_filter:+--header-filter="$header_filter"}
