#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with the fuzz preset (clang) and runs
# each for a bounded time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds, every target
# A target is fuzz/<name>_fuzz.cpp, seeded from fuzz/corpus/<name>/; what it
# learns stays in build/fuzz/corpus/<name>/, and an input that fails it is
# written to build/fuzz/findings/<name>/ (keep it as a test case). Ends with
# a failure when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    targets+=("$name")
  done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}"

failed=()
for name in "${targets[@]}"; do
  # Absolute: a target may change the current directory (the DOS layer's
  # does, to its scratch drive), and an input that fails it is written then.
  corpus="$PWD/build/fuzz/corpus/$name"
  findings="$PWD/build/fuzz/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $name: $seconds s"
  if ! "build/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "${seeds[@]}"; then
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found inputs that fail: ${failed[*]} (see build/fuzz/findings/)" >&2
  exit 1
fi
