#!/usr/bin/env bash
# Builds pilgrim-sim (Release) and plays its built-in demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target pilgrim-sim >/dev/null
exec ./build/release/pilgrim-sim "$@"
