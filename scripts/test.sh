#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== installing dependencies"
scripts/install-deps.sh
echo "== configuring build/"
cmake -S . -B build -DLUMENO_WERROR=ON >/dev/null
echo "== building"
cmake --build build -j"$(nproc)"
echo "== running tests"
ctest --test-dir build --output-on-failure -j"$(nproc)"
