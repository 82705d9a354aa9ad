#!/usr/bin/env bash
# Installs what building the viewer needs and builds one deliverable (its executable and
# media, nothing else) in build/release:  scripts/build_viewer.sh tarnel_loader|tarnel_loader_early
# Tests and benchmarks are left out of the configuration too, so that their packages are
# not needed to run the viewer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run
"$here/scripts/build.sh" "$here/build/release" --target "$1" -DCMAKE_BUILD_TYPE=Release \
  -DTL_TESTS=OFF -DTL_BENCH=OFF
