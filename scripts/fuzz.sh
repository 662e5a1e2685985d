#!/usr/bin/env bash
# Builds the fuzzers with clang (build-fuzz/) and runs each of them for SECONDS (default 60),
# all three at once. Fails on any finding: a crash, a sanitizer report, a fault outside the
# fault table, a hang (20 s for one input) or memory beyond 2 GB.
#
#   scripts/fuzz.sh          # a minute each
#   scripts/fuzz.sh 3600     # the long run
#
# The corpora grow in build-fuzz/corpus/<fuzzer>/ from one run to the next; the seeds are
# made afresh each time by build-fuzz/fuzz/fuzz_seeds. A finding is kept in
# build-fuzz/findings/<fuzzer>/ and replays with: build-fuzz/fuzz/fuzz_<fuzzer> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
for tool in clang clang++ cmake; do
  if ! command -v "$tool" >/dev/null; then
    echo "fuzz: $tool is missing (scripts/install-deps.sh installs clang and libclang-rt-14-dev)" >&2
    exit 1
  fi
done

build="$PWD/build-fuzz"
echo "== building the fuzzers in $build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DLUMENO_FUZZ=ON -DLUMENO_TESTS=OFF \
  -DLUMENO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_book fuzz_keys fuzz_viewer fuzz_seeds

rm -rf "$build/seeds"
"$build/fuzz/fuzz_seeds" "$build/seeds"
# Each input is written as a file; memory makes that quicker where there is some.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

declare -A max_len=([book]=12000 [keys]=4096 [viewer]=16000)
pids=()
for name in book keys viewer; do
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len="${max_len[$name]}" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name/" \
    "$build/corpus/$name" "$build/seeds/$name" >"$build/fuzz-$name.log" 2>&1 &
  pids+=("$!")
done

echo "== fuzzing book access, the key decoder and the viewer for ${seconds}s"
failed=0
i=0
for name in book keys viewer; do
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$name.log")
    echo "fuzz_$name: clean after ${runs:-?} inputs"
  else
    failed=1
    echo "fuzz_$name: FINDING (log: $build/fuzz-$name.log)" >&2
    grep -E -A30 '^==[0-9]+==|lumeno fuzz finding|^SUMMARY|ERROR: libFuzzer' \
      "$build/fuzz-$name.log" | head -60 >&2 || tail -30 "$build/fuzz-$name.log" >&2
    ls "$build/findings/$name" >&2
  fi
  i=$((i + 1))
done
exit "$failed"
