#!/usr/bin/env bash
# The built viewer opens its 640 x 480 window titled "Tarnel Loader", draws the map
# inside its border, and Escape ends it with status 0.
source "$(dirname "$0")/lib.sh"
start_xvfb || exit 1

for name in tarnel_loader tarnel_loader_early; do
  exe="$BUILD/$name/$name"
  start_app "$exe"
  id=$(wait_window "Tarnel Loader") || { fail "$name: no window"; no_window_report; continue; }
  pass "$name: window appeared"
  geom=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
  check "$name: window is 640x480 (got $geom)" [ "$geom" = "640x480" ]
  sleep 1
  shot "$id" "$WORK/$name.png"
  check "$name: border at (20, 20) in 0x80C0C0" [ "$(pixel "$WORK/$name.png" 20 20)" = "192,192,128" ]
  check "$name: border at (620, 460)" [ "$(pixel "$WORK/$name.png" 620 460)" = "192,192,128" ]
  check "$name: outside the view is black" [ "$(pixel "$WORK/$name.png" 10 300)" = "0,0,0" ]
  colours=$(convert "$WORK/$name.png" -crop 600x440+20+20 -format '%k' info:)
  check "$name: the view shows a map ($colours colours)" [ "$colours" -gt 50 ]
  [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/$name.png" "$KEEP_SHOTS/"
  xdotool windowfocus --sync "$id" 2>/dev/null
  escape_ends_with_zero "$name"
done
finish
