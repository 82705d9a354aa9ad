#!/usr/bin/env bash
# Builds the map loader's fuzz target with clang into build/fuzz (only the targets it
# needs) and writes the seed corpus into build/fuzz/seeds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/build/fuzz"
"$here/scripts/build.sh" "$dir" --target fmp_fuzz --target fmp_make_corpus -DTL_FUZZ=ON -DTL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
rm -rf "$dir/seeds"
"$dir/fuzz/fmp_make_corpus" "$dir/seeds"
