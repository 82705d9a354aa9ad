#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the sanitizer build.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" || exit 1
mkdir -p "$here/build"
jobs="$(nproc)"
status=0

echo "== normal build (gcc) =="
"$here/scripts/build.sh" "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
(cd "$here/build/test" && ctest --output-on-failure -j "$jobs") || status=1

echo "== sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) =="
"$here/scripts/build.sh" "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || exit 1
(cd "$here/build/asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs") || status=1

if [ $status -ne 0 ]; then echo "test: FAILED"; else echo "test: all passed"; fi
exit $status
