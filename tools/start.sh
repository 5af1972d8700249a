#!/usr/bin/env bash
# Installs what building and running mirtel needs, builds mirtel and its
# package disk (Release, in build/mirtel; no tests, no benchmarks) and
# starts it: the file manager, installed on the first start. The arguments
# go to mirtel.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/mirtel -DCMAKE_BUILD_TYPE=Release -DMIRTEL_TESTS=OFF -DMIRTEL_BENCHMARKS=OFF >/dev/null
# Only what the start needs: mirtel and the package disk it mounts as A:
# (tools/test.sh builds the tests and benchmarks).
cmake --build build/mirtel -j"$(nproc)" --target mirtel package_disk
exec build/mirtel/mirtel "$@"
