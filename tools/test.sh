#!/usr/bin/env bash
# Installs what the tests need (tools/deps.sh --tests), then builds and runs every
# test in three configurations: the sanitizer build (GCC, AddressSanitizer
# and UndefinedBehaviorSanitizer), a Release build with warnings as errors,
# and a Clang build without the window front end (-DMIRTEL_WINDOW=OFF, so
# that a build without SDL2 is held too). MIRTEL_QUICK=1 runs only the
# first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --tests
jobs="$(nproc)"

run() { # name, then cmake options
    local dir="build/$1"
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run test -DMIRTEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
[ "${MIRTEL_QUICK:-0}" = 1 ] && exit 0
run release-werror -DCMAKE_BUILD_TYPE=Release -DMIRTEL_WERROR=ON
if command -v clang++ >/dev/null 2>&1; then
    run clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DMIRTEL_WERROR=ON -DMIRTEL_WINDOW=OFF
else
    echo "clang++ not found: the Clang build is skipped (apt-get install clang)" >&2
fi
