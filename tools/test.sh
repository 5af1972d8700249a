#!/usr/bin/env bash
# Installs what the build needs, builds the sanitizer configuration and runs
# all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/test -DMIRTEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build/test -j"$(nproc)"
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
