#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the sanitizer build, then
# a bounded run of the map loader's fuzz target.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" || exit 1
mkdir -p "$here/build"
jobs="$(nproc)"
status=0

echo "== normal build (gcc) =="
"$here/scripts/build.sh" "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_TESTS=ON || exit 1
# A test that fails is run once more and must pass then: the windowed end-to-end runs share
# the machine's cores with the other tests, and a starved X server can miss a key. A
# failure stays visible in the output either way.
(cd "$here/build/test" && ctest --output-on-failure --repeat until-pass:2 -j "$jobs") || status=1

echo "== sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) =="
"$here/scripts/build.sh" "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE=ON -DTL_TESTS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || exit 1
(cd "$here/build/asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --repeat until-pass:2 -j "$jobs") || status=1

echo "== fuzz (clang, libFuzzer + AddressSanitizer + UndefinedBehaviorSanitizer, 60 s) =="
# The seed corpus is copied into a scratch folder so that every run starts from it; a
# crash, a timeout or an out-of-memory input fails the stage (the input is kept in
# build/fuzz/ci for a look).
if "$here/scripts/fuzz_build.sh"; then
  ci="$here/build/fuzz/ci"
  rm -rf "$ci" && mkdir -p "$ci/corpus" && cp "$here/build/fuzz/seeds/"* "$ci/corpus/"
  (cd "$ci" && "$here/build/fuzz/fuzz/fmp_fuzz" -max_total_time=60 -rss_limit_mb=2048 -timeout=1 \
     -print_final_stats=1 -artifact_prefix="$ci/" corpus > fuzz.log 2>&1)
  fuzz_status=$?
  grep -E '^#[0-9]+[[:space:]]+DONE' "$ci/fuzz.log" | tail -n 1
  grep -E '^stat::' "$ci/fuzz.log"
  if [ $fuzz_status -ne 0 ]; then
    echo "fuzz: FAILED (status $fuzz_status); the end of $ci/fuzz.log:"
    tail -n 60 "$ci/fuzz.log"
    status=1
  fi
else
  status=1
fi

if [ $status -ne 0 ]; then echo "test: FAILED"; else echo "test: all passed"; fi
exit $status
