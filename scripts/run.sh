#!/usr/bin/env bash
# Builds one deliverable (its executable and media, nothing else) and starts it:
#   scripts/run.sh [early]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run
name=tarnel_loader
if [ "${1:-}" = "early" ]; then name=tarnel_loader_early; fi
mkdir -p "$here/build"
# Tests and benchmarks are left out of the configuration too, so that their packages are
# not needed to run the viewer.
"$here/scripts/build.sh" "$here/build/release" --target "$name" -DCMAKE_BUILD_TYPE=Release \
  -DTL_TESTS=OFF -DTL_BENCH=OFF
exec "$here/build/release/$name/$name"
