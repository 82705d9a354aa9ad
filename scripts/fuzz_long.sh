#!/usr/bin/env bash
# A long local fuzz run of the map loader:  scripts/fuzz_long.sh [RUNS [WORKERS]]
# RUNS executions in all (default 10000000), spread over WORKERS processes (default half
# the cores). The corpus grows in build/fuzz/corpus (seeded from the seed corpus) and is
# kept between runs; crashes, timeouts and out-of-memory inputs go to build/fuzz/artifacts;
# each worker's log is build/fuzz/long/fuzz-N.log. Exits non-zero when anything was found.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10000000}"
workers="${2:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}"
dir="$here/build/fuzz"

"$here/scripts/fuzz_build.sh" || exit 1
mkdir -p "$dir/corpus" "$dir/artifacts"
cp -n "$dir/seeds/"* "$dir/corpus/" 2>/dev/null
rm -rf "$dir/long" && mkdir -p "$dir/long"
before=$(ls "$dir/artifacts" | wc -l)

per_job=$(( (runs + workers - 1) / workers ))
echo "fuzz_long: $workers workers x $per_job runs, corpus $(ls "$dir/corpus" | wc -l) files"
start=$(date +%s)
(cd "$dir/long" && "$dir/fuzz/fmp_fuzz" -jobs="$workers" -workers="$workers" -runs="$per_job" \
  -rss_limit_mb=2048 -timeout=1 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" \
  > "$dir/long/driver.log" 2>&1)
end=$(date +%s)

executions=0
for log in "$dir/long"/fuzz-*.log; do
  n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  executions=$(( executions + ${n:-0} ))
done
echo "fuzz_long: $executions executions in $(( end - start )) s"
for log in "$dir/long"/fuzz-*.log; do
  echo "$(basename "$log"): $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
done
echo "fuzz_long: corpus $(ls "$dir/corpus" | wc -l) files, $(du -sh "$dir/corpus" | cut -f1)"
found=$(( $(ls "$dir/artifacts" | wc -l) - before ))
if [ "$found" -gt 0 ]; then
  echo "fuzz_long: $found new input(s) in $dir/artifacts:"
  ls -t "$dir/artifacts" | head -n "$found"
  exit 1
fi
echo "fuzz_long: no crash, timeout or out-of-memory input"
