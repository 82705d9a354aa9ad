# Helpers for the end-to-end tests: a private Xvfb display, the viewer's window, screenshots.
# Sourced by tests/e2e/*_test.sh; BUILD is the build directory given as $1.

set -u
BUILD="$1"
WORK="$(mktemp -d)"
XVFB_PID=""
APP_PID=""
FAILURES=0

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }
check() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

# Starts Xvfb on a free display and exports DISPLAY. Xvfb picks the number itself
# (-displayfd), so test runs in parallel never share a server. Without -noreset the server
# resets when its last client leaves (here xdpyinfo, right below), and a program that
# connects during the reset cannot open its display.
start_xvfb() {
  local n
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    n=$(head -n 1 "$WORK/display" 2>/dev/null)
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; return 0; fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill "$XVFB_PID" 2>/dev/null; XVFB_PID=""
  echo "cannot start Xvfb"; cat "$WORK/xvfb.log"; return 1
}

# Starts an executable (path) in the background with its stderr in $WORK/app.err.
# In the sanitizer build no leaks are looked for at exit: what a windowed run leaves
# there belongs to the platform libraries (D-Bus under SDL, and the GL driver, which is
# unloaded by then, so that no suppression can name it); the in-process tests check
# our own code for leaks. Memory errors and undefined behaviour still end the run.
start_app() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" >"$WORK/app.out" 2>"$WORK/app.err" &
  APP_PID=$!
}

# Waits for the window titled $1; prints its id.
wait_window() {
  local id
  for _ in $(seq 1 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$APP_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits for the app to end; sets APP_STATUS. Fails after $1 seconds.
wait_app() {
  local limit=$(( ${1:-10} * 10 ))
  for _ in $(seq 1 "$limit"); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"; APP_STATUS=$?; APP_PID=""; return 0
    fi
    sleep 0.1
  done
  APP_STATUS=""; return 1
}

# After a window that did not come: the program's messages, whether the display still
# answers, and the X server's log, so that a failure can be traced.
no_window_report() {
  cat "$WORK/app.err"
  if xdpyinfo >/dev/null 2>&1; then echo "display $DISPLAY answers"; else echo "display $DISPLAY does not answer"; fi
  if kill -0 "$XVFB_PID" 2>/dev/null; then echo "Xvfb is running"; else echo "Xvfb has ended"; fi
  echo "Xvfb log:"; cat "$WORK/xvfb.log"
}

# Takes a screenshot of window $1 into file $2.
shot() { import -window "$1" "$2" 2>/dev/null; }

# Prints the pixel at ($2, $3) of image $1 as "R,G,B".
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info: 2>/dev/null
}

# Presses Escape (the window has the focus) and checks that the app ends with status 0;
# $1 names the run in the messages.
escape_ends_with_zero() {
  xdotool key Escape
  if wait_app 10; then
    check "$1: Escape ends with status 0 (got $APP_STATUS)" [ "$APP_STATUS" = "0" ]
  else
    fail "$1: still running after Escape"
  fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then echo "$FAILURES check(s) failed"; exit 1; fi
  echo "all checks passed"; exit 0
}
