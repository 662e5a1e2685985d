#!/usr/bin/env bash
# The benchmarks in one command: Lumeno and less side by side on the same text.
# Builds a Release tree in build-bench/, prepares the text and the books in
# build-bench/bench-work/, runs every figure and prints the table. Options go to run.py
# (--rounds, --cg-rounds, --turns).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== checking the packages"
scripts/install-deps.sh
echo "== building build-bench/ (Release)"
# The benchmarks need a fast build, not a strict one: warnings do not stop it here.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLUMENO_WERROR=OFF -DLUMENO_TESTS=OFF \
  >/dev/null
cmake --build build-bench -j"$(nproc)" \
  --target lumeno lumeno-publish lumeno-bench-tool lumeno-peak-memory lumeno-first-screen >/dev/null
echo "== running the benchmarks (a few minutes)"
exec python3 bench/run.py --build build-bench --work build-bench/bench-work "$@"
