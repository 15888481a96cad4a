#!/usr/bin/env bash
# Set up, build and run tilecore on a Debian machine.
#   ./go            install what is missing, build, and run the game (extra arguments go to the game)
#   ./go test       install what is missing, build, and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake make g++ pkg-config libcjson-dev libsqlite3-dev libgtest-dev libgmock-dev libbox2d-dev)
BUILD=${TILECORE_BUILD_DIR:-build}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run this once, then try again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs=$(nproc 2>/dev/null || echo 4)
# Warnings show but do not stop a build; a developer can export TILECORE_WERROR=ON.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILECORE_WERROR="${TILECORE_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD" -j"$jobs"

case "${1:-run}" in
  test)
    ctest --test-dir "$BUILD" -j"$jobs" --output-on-failure
    ;;
  run)
    shift || true
    "$BUILD/app/tilecore" "$@"
    ;;
  *)
    "$BUILD/app/tilecore" "$@"
    ;;
esac
