#!/usr/bin/env bash
# Failure paths of the built viewer, each on a copy of its folder damaged in a scratch
# folder: a missing map, or one cut short in a chunk the loader must read whole, ends the
# program with a message naming the file and status 3; a map cut short in its animation
# chunk loads what is there and runs on; a map that gives nothing to draw, missing or
# broken images and a missing font are reported and the program runs on; a link planted
# at the log file's path is not followed.
source "$(dirname "$0")/lib.sh"
start_xvfb || exit 1

DAMAGE="$BUILD/tools/fmp_damage"
TMP_DIR="$WORK/tmp"   # the runtime's temporary folder, for its log file
mkdir -p "$TMP_DIR"

# A fresh copy of deliverable $1 in $WORK/app; sets EXE and MAP (its map file).
fresh_copy() {
  rm -rf "$WORK/app"
  cp -r "$BUILD/$1" "$WORK/app"
  EXE="$WORK/app/$1"
  MAP="$WORK/app/media/maps/$( [ "$1" = tarnel_loader ] && echo test2b.fmp || echo test2.fmp )"
}

# The program ends by itself with status 3 and a stderr line matching $2, which the log
# file repeats.
expect_fatal() {
  local what="$1" pattern="$2"
  rm -f "$TMP_DIR/$(basename "$EXE").log"
  start_app env TMPDIR="$TMP_DIR" "$EXE"
  if ! wait_app 30; then fail "$what: still running"; kill "$APP_PID"; wait_app 5; return; fi
  check "$what: status 3 (got $APP_STATUS)" [ "$APP_STATUS" = 3 ]
  check "$what: stderr says '$pattern'" grep -q "fatal error 3: .*$pattern" "$WORK/app.err"
  check "$what: the log has the error" grep -q "last error: 3 line: .*$pattern" "$TMP_DIR/$(basename "$EXE").log"
}

# The program opens its window and keeps running; Escape then ends it with status 0.
# Extra environment settings may be given after the name. Leaves the window id in WIN.
expect_runs_on() {
  local what="$1"; shift
  start_app env TMPDIR="$TMP_DIR" "$@" "$EXE"
  if ! WIN=$(wait_window "Tarnel Loader"); then fail "$what: no window"; no_window_report; return 1; fi
  sleep 1
  if ! kill -0 "$APP_PID" 2>/dev/null; then fail "$what: ended by itself"; wait_app 1; return 1; fi
  pass "$what: window appeared and the program runs on"
}
end_with_escape() {
  xdotool windowfocus --sync "$WIN" 2>/dev/null
  escape_ends_with_zero "$1"
}

# The map file missing, in both deliverables: the message names the file.
for name in tarnel_loader tarnel_loader_early; do
  fresh_copy "$name"
  rm "$MAP"
  expect_fatal "$name, no map" "cannot open 'media/maps/$(basename "$MAP")'"
done

# Cut short halfway through a chunk read whole: the header and block records end in a
# short read, a layer is refused before it is read.
fresh_copy tarnel_loader
"$DAMAGE" "$MAP" > "$WORK/chunks"
check "the demo map has the chunks MPHD, BKDT, ANDT, BODY, LYR1, LYR2" \
  [ "$(cut -d' ' -f1 "$WORK/chunks" | tr '\n' ' ')" = "MPHD BKDT ANDT BODY LYR1 LYR2 " ]
cp "$MAP" "$WORK/whole.fmp"
for chunk in MPHD BKDT BODY LYR2; do
  "$DAMAGE" "$WORK/whole.fmp" "$MAP" "$chunk"
  size=$(stat -c %s "$MAP")
  case "$chunk" in
    MPHD|BKDT) expect_fatal "cut in $chunk" "short read of 'media/maps/test2b.fmp' at byte $size of $size" ;;
    *) expect_fatal "cut in $chunk" "map file 'media/maps/test2b.fmp': layer $chunk needs" ;;
  esac
done

# Cut short in the animation chunk: what is there is read, the layers behind it are not
# found, and the view stays empty inside its border.
"$DAMAGE" "$WORK/whole.fmp" "$MAP" ANDT
if expect_runs_on "cut in ANDT"; then
  shot "$WIN" "$WORK/andt.png"
  colours=$(convert "$WORK/andt.png" -crop 598x438+21+21 -format '%k' info:)
  check "cut in ANDT: no layer is drawn (the view has $colours colour)" [ "$colours" = 1 ]
  check "cut in ANDT: the border is drawn" [ "$(pixel "$WORK/andt.png" 20 20)" = "192,192,128" ]
  end_with_escape "cut in ANDT"
fi

# A map that gives nothing to draw, in both deliverables: one line on stderr names the file
# and what it lacks, and the program runs on until Escape ends it with status 0.
for name in tarnel_loader tarnel_loader_early; do
  fresh_copy "$name"
  map_name="media/maps/$(basename "$MAP")"
  cp "$MAP" "$WORK/whole.fmp"
  for damage in "not a map" "no header chunk" "no block chunk" "no layer chunk" "block size 0"; do
    case "$damage" in
      "not a map") cp "$WORK/app/media/guy.png" "$MAP"; lacks="is not an FMP map (no FORM/FMAP container header)" ;;
      "no header chunk") "$DAMAGE" "$WORK/whole.fmp" "$MAP" --drop MPHD; lacks="has no map header (no MPHD chunk)" ;;
      "no block chunk") "$DAMAGE" "$WORK/whole.fmp" "$MAP" --drop BKDT; lacks="has no block records (no BKDT chunk)" ;;
      "no layer chunk") "$DAMAGE" "$WORK/whole.fmp" "$MAP" --drop BODY LYR1 LYR2 LYR3 LYR4 LYR5 LYR6 LYR7
                        lacks="has no layer (no BODY or LYR1 to LYR7 chunk with cells)" ;;
      "block size 0") "$DAMAGE" "$WORK/whole.fmp" "$MAP" --block-size 0 0; lacks="gives a block size of 0 x 0 pixels" ;;
    esac
    what="$name, $damage"
    if expect_runs_on "$what"; then
      check "$what: one line says why nothing is drawn" [ "$(grep -c 'nothing to draw' "$WORK/app.err")" = 1 ]
      check "$what: it names the file and what it lacks" \
        grep -qxF "$name: map '$map_name' $lacks; nothing to draw" "$WORK/app.err"
      end_with_escape "$what"
    fi
  done
done

# Images missing or not images: each is named on stderr and the program runs on.
for damage in "tileset missing, character broken" "tileset broken, character missing"; do
  fresh_copy tarnel_loader
  tileset="$WORK/app/media/tilesets/Basis_test.png"
  guy="$WORK/app/media/guy.png"
  case "$damage" in
    "tileset missing"*) rm "$tileset"; echo "not an image" > "$guy" ;;
    *) echo "not an image" > "$tileset"; rm "$guy" ;;
  esac
  if expect_runs_on "$damage"; then
    check "$damage: stderr names the tileset" grep -q "image media/tilesets/Basis_test.png not loaded" "$WORK/app.err"
    check "$damage: stderr names the character" grep -q "image media/guy.png not loaded" "$WORK/app.err"
    end_with_escape "$damage"
  fi
done

# No font: one line on stderr, and the program runs on.
fresh_copy tarnel_loader
rm -r "$WORK/app/Media"
if expect_runs_on "no font"; then
  check "no font: one line on stderr" [ "$(wc -l < "$WORK/app.err")" = 1 ]
  check "no font: it says so" grep -q "no font file" "$WORK/app.err"
  end_with_escape "no font"
fi

# A symbolic link planted at the log file's path: not followed, its target untouched.
fresh_copy tarnel_loader
link_dir="$WORK/linked"
mkdir -p "$link_dir"
echo "keep me" > "$WORK/target"
ln -s "$WORK/target" "$link_dir/tarnel_loader.log"
TMP_DIR="$link_dir"
if expect_runs_on "log link"; then
  check "log link: stderr says the log is a link" grep -q "log file .*tarnel_loader.log not opened: it is a symbolic link" "$WORK/app.err"
  end_with_escape "log link"
fi
check "log link: the link's target is untouched" [ "$(cat "$WORK/target")" = "keep me" ]
check "log link: the link is still a link" [ -L "$link_dir/tarnel_loader.log" ]

finish
