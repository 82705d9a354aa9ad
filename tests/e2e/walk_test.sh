#!/usr/bin/env bash
# Holding the right arrow in the built viewer scrolls the view, walks the player over the
# bridge and into the wall east of the start, where it stops; the early build shows one
# overlay line and the current build two.
source "$(dirname "$0")/lib.sh"
start_xvfb || exit 1

# Draws TEXT as the viewer's overlay does, from the deliverable's font image $FONT (16 x 16
# glyph cells holding the codes 0..255 row by row, white on black), into OUT.
render_line() {
  local text="$1" out="$2" cell i code parts=()
  cell=$(( $(identify -format '%w' "$FONT") / 16 ))
  for (( i = 0; i < ${#text}; i++ )); do
    code=$(printf '%d' "'${text:i:1}")
    convert "$FONT" -crop "${cell}x${cell}+$(( code % 16 * cell ))+$(( code / 16 * cell ))" +repage \
      "$WORK/glyph$i.png"
    parts+=("$WORK/glyph$i.png")
  done
  convert "${parts[@]}" +append "$out"
}

# Number of pixels that differ between the same region (WxH+X+Y) of two images.
differing() { compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1; }

# Whether screenshot $1 shows the overlay line drawn in $2 right-aligned at y $3: the line
# ends 20 pixels left of the 640-pixel screen's right edge, and nothing else is there.
shows_line() {
  local w h
  read -r w h < <(identify -format '%w %h' "$2")
  [ "$(compare -metric AE "$1[${w}x${h}+$(( 640 - w - 20 ))+$3]" "$2" null: 2>&1)" = 0 ]
}

VIEW="600x440+20+20"
SECOND_LINE="300x8+320+10"

# name, furthest x walking right from the start (the last pixel before the wall), overlay lines
for entry in "tarnel_loader 1023 2" "tarnel_loader_early 927 1"; do
  set -- $entry
  name=$1; stop_x=$2; lines=$3
  FONT="$BUILD/$name/Media/smalfont.png"
  start_app "$BUILD/$name/$name"
  id=$(wait_window "Tarnel Loader") || { fail "$name: no window"; no_window_report; continue; }
  xdotool windowfocus --sync "$id" 2>/dev/null
  sleep 1
  shot "$id" "$WORK/start.png"
  render_line "x:560 y:211 x:17 y:6" "$WORK/start_line.png"
  check "$name: the overlay shows the start position" shows_line "$WORK/start.png" "$WORK/start_line.png" 0
  second=$(convert "$WORK/start.png" -crop "$SECOND_LINE" +repage -format '%k' info:)
  if [ "$lines" = 2 ]; then
    check "$name: a second overlay line ($second colours)" [ "$second" -gt 1 ]
  else
    check "$name: no second overlay line ($second colours)" [ "$second" = 1 ]
  fi

  xdotool keydown Right
  sleep 1
  shot "$id" "$WORK/walking.png"
  moving=$(differing "$WORK/start.png" "$WORK/walking.png" "$VIEW")
  check "$name: the view scrolls while Right is held ($moving pixels changed)" [ "$moving" -gt 132000 ]

  # Walking at 75 pixels a second the wall is some seconds away; wait for the overlay to
  # show the player at the last pixel before it.
  wall_line="x:$stop_x y:211 x:$(( stop_x / 32 )) y:6"
  render_line "$wall_line" "$WORK/wall_line.png"
  reached=""
  for _ in $(seq 1 60); do
    shot "$id" "$WORK/wall.png"
    if shows_line "$WORK/wall.png" "$WORK/wall_line.png" 0; then reached=1; break; fi
    sleep 0.5
  done
  check "$name: crossed the bridge and reached the wall ($wall_line)" [ -n "$reached" ]
  sleep 1
  shot "$id" "$WORK/still.png"
  still=$(differing "$WORK/wall.png" "$WORK/still.png" "$VIEW")
  check "$name: stopped at the wall with Right held: the overlay still says $wall_line" \
    shows_line "$WORK/still.png" "$WORK/wall_line.png" 0
  # Only animated cells and the figures' anchor pixels change now.
  check "$name: the view no longer scrolls ($still pixels changed)" [ "$still" -lt 13200 ]
  xdotool keyup Right
  [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/start.png" "$KEEP_SHOTS/$name-start.png" &&
    cp "$WORK/still.png" "$KEEP_SHOTS/$name-wall.png"

  escape_ends_with_zero "$name"
done
finish
