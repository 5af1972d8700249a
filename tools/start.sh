#!/usr/bin/env bash
# Installs what the build needs, builds the Release configuration and starts
# mirtel (the file manager, installed on the first start); the arguments go
# to mirtel.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what the start needs: mirtel and the package disk it mounts as A:
# (tools/test.sh builds the tests and benchmarks).
cmake --build build/release -j"$(nproc)" --target mirtel package_disk
exec build/release/mirtel "$@"
