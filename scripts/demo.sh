#!/usr/bin/env bash
# Builds pilgrim-sim (Release) and plays its built-in demo. The build is quiet when it works;
# when it fails, its output (the compiler's errors) is shown and the script stops.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
log=$(mktemp)
if ! { cmake --preset release && cmake --build build/release --target pilgrim-sim; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "demo.sh: the build failed (its output is above)" >&2
  exit 1
fi
rm -f "$log"
exec ./build/release/pilgrim-sim "$@"
