#!/usr/bin/env bash
# Installs what is missing, builds the viewer and the publisher, publishes the sample book
# and opens it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

# The viewer needs a terminal: say so before anything is installed or built.
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "run-sample: the viewer needs a terminal for input and output; run this in a terminal window" >&2
  exit 1
fi

step="starting"
trap 'echo "run-sample: failed while ${step}" >&2' ERR

step="installing dependencies"
echo "== ${step}"
scripts/install-deps.sh --run

step="configuring build/"
echo "== ${step}"
cmake -S . -B build >/dev/null

step="building the viewer, the publisher and the sample book"
echo "== ${step}"
log=build/run-sample-build.log
if ! cmake --build build --target sample_book -j"$(nproc)" >"$log" 2>&1; then
  grep -E -B2 -A8 'error|Error' "$log" | head -60 >&2 || tail -40 "$log" >&2
  echo "run-sample: the whole build log is $log" >&2
  false
fi

trap - ERR
read -r rows cols < <(stty size 2>/dev/null || echo "0 0")
if [ "${rows}" -lt 25 ] || [ "${cols}" -lt 80 ]; then
  echo "run-sample: warning: this terminal is ${cols}x${rows}; the viewer needs 80x25 or more" >&2
fi
# The viewer finds its book by name in the current directory, and the book is the viewer.
echo "== opening build/sample/pagoruna.EXE (Esc, then Enter, leaves)"
cd build/sample
exec ./pagoruna.EXE
