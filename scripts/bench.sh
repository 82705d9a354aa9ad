#!/usr/bin/env bash
# Builds the Release tree and runs every measurement, printing each figure and its ratio
# to its yardstick:  scripts/bench.sh [BUILD_DIR]   (default build/release)
# The window measurements run under a private Xvfb display with the OpenGL renderer. Timings
# are medians of repeated runs; the machine's load is printed before and after.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
reps="${BENCH_REPETITIONS:-9}"     # repetitions of each Google Benchmark figure
starts="${BENCH_STARTS:-41}"       # runs of each program in the start-up comparison
loads="${BENCH_LOADS:-11}"         # fresh-process map loads

"$here/scripts/setup.sh" || exit 1
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTL_BENCH=ON || exit 1
bench="$build/bench"
# The end-to-end tests' helpers: a private Xvfb display (start_xvfb exports DISPLAY), a
# scratch folder $WORK, and the clean-up of both at exit.
source "$here/tests/e2e/lib.sh" "$build"
work="$WORK"

# Runs a Google Benchmark program with repetitions; leaves its CSV in $work/$name.csv.
run_gb() {
  local name="$1"; shift
  "$@" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/$name.csv" 2>"$work/$name.err" ||
    { echo "$name failed:"; cat "$work/$name.err"; return 1; }
}

# The median of a benchmark from a CSV (its name, without the "/iterations:N/manual_time"
# and "_median" that Google Benchmark adds), in the column named by the header: real_time
# (the manual time where one is used), cpu_time, or a counter.
median_of() {
  local csv="$1" bench_name="$2" column="${3:-real_time}"
  awk -F, -v n="$bench_name" -v c="$column" '
    NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
    { name = $1; gsub(/"/, "", name); sub(/\/iterations:[0-9]+/, "", name); sub(/\/manual_time/, "", name) }
    name == n "_median" { print $(col[c]) }' "$work/$csv.csv"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }

echo "== machine =="
echo "cpus: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
echo "memory: $(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start_xvfb || exit 1
xdisplay="$DISPLAY"
echo "Xvfb display $xdisplay"

echo
echo "== start-up: first presented frame and peak memory, against a bare SDL window (OpenGL, 640 x 480) =="
DISPLAY="$xdisplay" "$bench/startup_tool" "$bench/libfirst_present_probe.so" "$starts" \
  "$bench/bare_window_tool" "$build/tarnel_loader/tarnel_loader" | grep -v 'each run'

echo
echo "== pacing at the 75 fps limit, 1000 frames (goal: median 13.333 ms, p99 within 1 ms of it) =="
DISPLAY="$xdisplay" "$bench/frame_pacing_tool"
DISPLAY="$xdisplay" "$bench/frame_pacing_tool" viewer

echo
echo "== the program's own CPU per frame, no rasterizing, against the 13.333 ms budget (goal < 2%) =="
echo "(no window: the drawing calls stop before the renderer; \"Recorded\": into the test recorder's reserved vector)"
run_gb frame_cpu "$bench/frame_cpu_bench" || exit 1
for b in BM_FrameDemoMap BM_FrameDemoMapRecorded BM_FrameDense8Layers BM_FrameDense8LayersRecorded; do
  us=$(median_of frame_cpu "$b" cpu_time)
  calls=$(median_of frame_cpu "$b" draw_calls)
  echo "$b: $us us CPU per frame ($calls drawing calls) = $(awk -v t="$us" 'BEGIN { printf "%.2f%%", t / 13333.3 * 100 }') of the budget"
done

echo
echo "== draw path: draw_sprite_frame against direct SDL_RenderCopy, one demo-map frame of tiles (goal: within 1.1x) =="
for renderer in software opengl; do
  if [ "$renderer" = software ]; then
    run_gb "draw_$renderer" env SDL_VIDEODRIVER=dummy "$bench/draw_path_bench" || exit 1
  else
    run_gb "draw_$renderer" env DISPLAY="$xdisplay" "$bench/draw_path_bench" || exit 1
  fi
  for kind in Issue IssueAndFlush; do
    rt=$(median_of "draw_$renderer" "BM_${kind}" runtime_us)
    dt=$(median_of "draw_$renderer" "BM_${kind}" direct_us)
    rr=$(median_of "draw_$renderer" "BM_${kind}" ratio)
    echo "$renderer, $kind: runtime $rt us, direct $dt us; ratio $(ratio "$rt" "$dt") (of the medians), $rr (median of the runs' ratios)"
  done
done

echo
echo "== loader: 1024 x 1024 map of 8 layers against reading the same file into memory (goal: within 5x) =="
run_gb loader "$bench/loader_bench" || exit 1
"$bench/loader_ratio_tool" "$loads" | sed 's/^/first load in a fresh process: /'
lm=$(median_of loader BM_LoadMap)
le=$(median_of loader BM_LoadMapIntoEmptyModel)
rf=$(median_of loader BM_ReadFileIntoMemory)
echo "repeated in one process, against reading the file into a reused buffer ($rf ms):"
echo "  over the model loaded before: load_fmp_map $lm ms, ratio $(ratio "$lm" "$rf")"
echo "  into an emptied model: load_fmp_map $le ms, ratio $(ratio "$le" "$rf")"

echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
