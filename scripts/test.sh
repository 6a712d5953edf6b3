#!/usr/bin/env bash
# Builds and runs every test and scenario: once under AddressSanitizer and
# UndefinedBehaviorSanitizer at -O0, once optimised (which also builds the benchmarks); then builds
# the fuzz target with clang and runs it for a minute over its corpus (fuzz/corpus, with what it
# finds kept in build/fuzz/corpus; its progress in build/fuzz-run.log).
# The builds are quiet when they work: their output goes to build/PRESET-build.log, printed with
# the log's name when a build fails. PILGRIM_JOBS sets the jobs (else the processors up to 8).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
jobs=${PILGRIM_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build
for preset in asan release; do
  echo "== $preset"
  log=build/$preset-build.log
  if ! { cmake --preset "$preset" && cmake --build "build/$preset" -j "$jobs"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "test.sh: the $preset build failed (its output is above and in $log)" >&2
    exit 1
  fi
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz"
log=build/fuzz-build.log
if ! { cmake --preset fuzz && cmake --build build/fuzz -j "$jobs" --target handlemoudle_fuzz; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "test.sh: the fuzz build failed (its output is above and in $log)" >&2
  exit 1
fi
mkdir -p build/fuzz/corpus
# The run's progress goes to a log; its last lines (the failure, or the final figures) are shown.
log=build/fuzz-run.log
if ! ./build/fuzz/handlemoudle_fuzz -max_total_time=60 -print_final_stats=1 build/fuzz/corpus fuzz/corpus >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "test.sh: the fuzz target failed (its output is above and in $log)" >&2
  exit 1
fi
grep -E '^(Done|stat::)' "$log" || true
