#!/usr/bin/env bash
# Builds the fuzzers with clang (build-fuzz/) and runs each of them for SECONDS (default 60),
# all at once: book access, the key decoder, the terminal's profiles, the keys of terminfo
# entries, the whole viewer, the publisher, and the publisher's encodings and warnings. Fails
# on any finding: a crash, a sanitizer report, a leak, a fault outside the fault table, a
# broken expectation, a hang (20 s for one input) or memory beyond 2 GB. Prints each target's
# executions and time.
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
names=(book keys terminal terminfo_keys viewer publish encodings warnings)
cmake --build "$build" -j"$(nproc)" --target "${names[@]/#/fuzz_}" fuzz_seeds

rm -rf "$build/seeds"
"$build/fuzz/fuzz_seeds" "$build/seeds" sample
# Each input is written as a file; memory makes that quicker where there is some. The
# fuzzers' folders go into one of this run's own, removed however the run ends, since a
# fuzzer stopped by its time limit leaves its last folder behind.
scratch_parent="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_parent=/dev/shm; fi
scratch=$(mktemp -d "$scratch_parent/lumeno-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

declare -A max_len=([book]=12000 [keys]=4096 [terminal]=8192 [terminfo_keys]=8192 [viewer]=16000
  [publish]=16000 [encodings]=16000 [warnings]=16000)
pids=()
started=$SECONDS
for name in "${names[@]}"; do
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len="${max_len[$name]}" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name/" \
    "$build/corpus/$name" "$build/seeds/$name" >"$build/fuzz-$name.log" 2>&1 &
  pids+=("$!")
done

echo "== fuzzing ${names[*]} for ${seconds}s"
failed=0
i=0
for name in "${names[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$name.log")
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$build/fuzz-$name.log")
  took="${took:-$((SECONDS - started))}"
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$name: clean after ${runs:-?} inputs in ${took}s"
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
