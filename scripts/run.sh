#!/usr/bin/env bash
# Builds the viewer and starts it: scripts/run.sh [early]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
mkdir -p "$here/build"
"$here/scripts/build.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=Release
name=tarnel_loader
if [ "${1:-}" = "early" ]; then name=tarnel_loader_early; fi
exec "$here/build/release/$name/$name"
