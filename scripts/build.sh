#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh DIR [--target NAME]... [cmake options...]
# With --target only the named targets (and what they need) are built; else everything.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:?usage: scripts/build.sh DIR [--target NAME]... [cmake options...]}"; shift
targets=()
options=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then targets+=("$2"); shift 2; else options+=("$1"); shift; fi
done
mkdir -p "$dir"
cmake -S "$here" -B "$dir" -G Ninja "${options[@]}" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
