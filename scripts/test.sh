#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

step="starting"
trap 'echo "test: failed while ${step}" >&2' ERR

step="installing dependencies"
echo "== ${step}"
scripts/install-deps.sh

step="configuring build/"
echo "== ${step}"
cmake -S . -B build -DLUMENO_WERROR=ON >/dev/null

step="building"
echo "== ${step}"
cmake --build build -j"$(nproc)"

step="running the tests"
echo "== ${step}"
ctest --test-dir build --output-on-failure -j"$(nproc)"
echo "== all tests passed"
