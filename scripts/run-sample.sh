#!/usr/bin/env bash
# Installs what building and running need, builds the viewer and the publisher, publishes
# the sample book and opens it in this terminal. Tests, benchmarks and the ARM64 viewer are
# left out, so that scripts/install-deps.sh --run is all it installs.
set -euo pipefail
cd "$(dirname "$0")/.."

# The viewer needs a terminal of 80x25 or more: say so before anything is installed or built.
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "run-sample: the viewer needs a terminal for input and output; run this in a terminal window" >&2
  exit 1
fi
read -r rows cols < <(stty size 2>/dev/null || echo "0 0")
if [ "${rows}" -eq 0 ] || [ "${cols}" -eq 0 ]; then
  # Some terminals (a serial line) do not tell; the viewer then takes 80x25.
  echo "run-sample: this terminal does not tell its size; the viewer needs 80x25 or more"
elif [ "${rows}" -lt 25 ] || [ "${cols}" -lt 80 ]; then
  echo "run-sample: this terminal is ${cols}x${rows}; the viewer needs 80x25 or more" >&2
  echo "run-sample: enlarge the window and run this again" >&2
  exit 1
fi

step="starting"
trap 'echo "run-sample: failed while ${step}" >&2' ERR

step="installing dependencies"
echo "== ${step}"
scripts/install-deps.sh --run

# A tree configured before (by scripts/test.sh, or by hand) keeps its own options.
step="configuring build/"
echo "== ${step}"
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -DLUMENO_TESTS=OFF -DLUMENO_BENCH=OFF -DLUMENO_AARCH64=OFF >/dev/null
fi

step="building the viewer, the publisher and the sample book"
echo "== ${step}"
log=build/run-sample-build.log
if ! cmake --build build --target sample_book -j"$(nproc)" >"$log" 2>&1; then
  grep -E -B2 -A8 'error|Error' "$log" | head -60 >&2 || tail -40 "$log" >&2
  echo "run-sample: the whole build log is $log" >&2
  false
fi

trap - ERR
# The viewer finds its book by name in the current directory, and the book is the viewer.
echo "== opening build/sample/pagoruna.EXE (Esc, then Enter, leaves)"
cd build/sample
exec ./pagoruna.EXE
