#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. The log stays short: the
# build's output and each test's output appear only when something fails.
set -euo pipefail
cd "$(dirname "$0")/.."

step="starting"
trap 'echo "test: failed while ${step}" >&2' ERR

step="installing dependencies"
echo "== ${step}"
scripts/install-deps.sh --test

# Everything on, also in a tree that scripts/run-sample.sh configured without the tests.
step="configuring build/"
echo "== ${step}"
cmake -S . -B build -DLUMENO_WERROR=ON -DLUMENO_TESTS=ON -DLUMENO_BENCH=ON -DLUMENO_AARCH64=ON \
  >/dev/null

step="building"
echo "== ${step}"
mkdir -p build
if ! cmake --build build -j"$(nproc)" >build/build.log 2>&1; then
  grep -E -B2 -A8 'error|Error' build/build.log | head -80 >&2 || tail -40 build/build.log >&2
  echo "test: the whole build log is build/build.log" >&2
  false
fi

step="running the tests"
echo "== ${step}"
log=build/test.log
trap - ERR
if ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)" >"$log" 2>&1; then
  grep -E 'tests passed' "$log"
  echo "== all tests passed (the full log is $log)"
else
  # The failures with their output; the lines of passing tests and ctest's dot padding left out.
  grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$log" | sed -E 's/ \.{3,} */ /' >&2
  echo "test: some tests failed (the full log is $log)" >&2
  exit 1
fi
