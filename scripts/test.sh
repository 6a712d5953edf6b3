#!/usr/bin/env bash
# Builds and runs every test and scenario: once under AddressSanitizer and
# UndefinedBehaviorSanitizer at -O0, once optimised (which also builds the benchmarks); then builds
# the fuzz target with clang and runs it for a minute over its corpus (fuzz/corpus, with what it
# finds kept in build/fuzz/corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
jobs=${PILGRIM_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for preset in asan release; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target handlemoudle_fuzz
mkdir -p build/fuzz/corpus
./build/fuzz/handlemoudle_fuzz -max_total_time=60 -print_final_stats=1 build/fuzz/corpus fuzz/corpus
