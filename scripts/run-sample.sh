#!/usr/bin/env bash
# Installs what is missing, builds the viewer and the publisher, publishes the sample book
# and opens it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

step="starting"
trap 'echo "run-sample: failed while ${step}" >&2' ERR

step="installing dependencies"
echo "== ${step}"
scripts/install-deps.sh

step="configuring build/"
echo "== ${step}"
cmake -S . -B build >/dev/null

step="building the viewer, the publisher and the sample book"
echo "== ${step}"
cmake --build build --target sample_book -j"$(nproc)"

trap - ERR
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "run-sample: the viewer needs a terminal for input and output" >&2
  exit 1
fi
read -r rows cols < <(stty size 2>/dev/null || echo "0 0")
if [ "${rows}" -lt 25 ] || [ "${cols}" -lt 80 ]; then
  echo "run-sample: warning: this terminal is ${cols}x${rows}; the viewer needs 80x25 or more" >&2
fi
# The viewer finds its book by name in the current directory, and the book is the viewer.
echo "== opening build/sample/pagoruna.EXE (Esc, then Enter, leaves)"
cd build/sample
exec ./pagoruna.EXE
