#!/usr/bin/env bash
# Builds pilgrim-sim (Release) and plays its built-in demo. The build runs as many jobs as
# scripts/test.sh does (PILGRIM_JOBS, else the processors up to 8) and is quiet when it works:
# its output goes to a log file, printed with the log's name when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${PILGRIM_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
log=build/demo-build.log
mkdir -p build
if ! { cmake --preset release && cmake --build build/release -j "$jobs" --target pilgrim-sim; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo.sh: the build failed (its output is above and in $log)" >&2
  exit 1
fi
exec ./build/release/pilgrim-sim "$@"
