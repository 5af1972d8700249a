#!/usr/bin/env bash
# Installs what the build needs, builds the Release configuration and starts
# mirtel (the file manager, installed on the first start); the arguments go
# to mirtel.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/mirtel "$@"
