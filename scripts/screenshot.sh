#!/usr/bin/env bash
# Builds the viewer and takes a screenshot of its window under a private Xvfb display into
# docs/screenshot.png:  scripts/screenshot.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/release"
out="$here/docs/screenshot.png"

"$here/scripts/setup.sh"
# The build scripts/run.sh makes: only the viewer and its media.
"$here/scripts/build_viewer.sh" tarnel_loader

# The end-to-end tests' helpers: start_xvfb (exports DISPLAY), start_app, wait_window, shot,
# wait_app, a scratch folder $WORK, and the clean-up of the program and Xvfb at exit.
source "$here/tests/e2e/lib.sh" "$build"
start_xvfb || { echo "screenshot: no Xvfb display" >&2; exit 1; }

start_app "$build/tarnel_loader/tarnel_loader"
if ! id=$(wait_window "Tarnel Loader"); then
  echo "screenshot: no window titled \"Tarnel Loader\" came; the program's messages and the display:" >&2
  no_window_report >&2
  exit 1
fi
# Let the frame-rate overlay settle and the animations run before the picture is taken.
sleep 1.5
shot "$id" "$WORK/window.png" || { echo "screenshot: import could not take window $id" >&2; exit 1; }

# Lossless: no metadata, the strongest zlib level with a row filter (a third smaller here
# than ImageMagick's default choice); the pixels stay exactly as taken.
mkdir -p "$(dirname "$out")"
convert "$WORK/window.png" -strip -define png:compression-level=9 \
  -define png:compression-filter=1 -define png:compression-strategy=0 "$out"
[ "$(compare -metric AE "$WORK/window.png" "$out" null: 2>&1)" = "0" ] ||
  { echo "screenshot: the written PNG differs from the window's pixels" >&2; exit 1; }

xdotool windowfocus --sync "$id" 2>/dev/null || true
escape_ends_with_zero "screenshot: the viewer"
[ "$FAILURES" -eq 0 ] || exit 1
echo "screenshot: $out ($(identify -format '%wx%h' "$out"), $(stat -c %s "$out") bytes)"
