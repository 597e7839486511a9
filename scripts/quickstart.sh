#!/usr/bin/env bash
# Installs what the build needs on Debian 12, then builds and runs the program
# ("run", the default: the program alone is built) or builds everything and
# runs every test ("test": the release build with warnings as errors, then the
# sanitizer build). Esc at the menu leaves the program.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libvterm-dev libunibilium-dev libsdl2-dev libpng-dev
          nlohmann-json3-dev libzip-dev unzip dpkg-dev file lintian devscripts clang-format clang-tidy
          clang libclang-rt-14-dev python3 python3-fonttools fonts-pc xvfb xauth xdotool x11-apps)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

case "${1:-run}" in
  run)
    cmake --preset release >/dev/null
    cmake --build --preset release --target velkarion
    exec ./build/release/velkarion
    ;;
  test)
    cmake --workflow --preset ci
    cmake --workflow --preset debug
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
