#!/usr/bin/env bash
# Installs what the build needs, by Debian package name, when it is missing (libclang-rt-14-dev:
# the fuzz build's libFuzzer and sanitizer runtimes for clang; lld: the faster linker, which the
# build uses when it is there).
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev lld libpugixml-dev libfmt-dev libutfcpp-dev libgtest-dev libgmock-dev libbenchmark-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
