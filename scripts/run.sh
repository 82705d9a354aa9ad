#!/usr/bin/env bash
# Builds one deliverable (its executable and media, nothing else) and starts it:
#   scripts/run.sh [early]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
name=tarnel_loader
if [ "${1:-}" = "early" ]; then name=tarnel_loader_early; fi
"$here/scripts/build_viewer.sh" "$name"
exec "$here/build/release/$name/$name"
