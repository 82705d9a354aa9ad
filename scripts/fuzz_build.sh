#!/usr/bin/env bash
# Builds the map loader's fuzz target with clang into build/fuzz (only the targets it
# needs) and writes the seed corpus into build/fuzz/seeds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/build/fuzz"
mkdir -p "$dir"
cmake -S "$here" -B "$dir" -G Ninja -DTL_FUZZ=ON -DTL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" --target fmp_fuzz fmp_make_corpus
rm -rf "$dir/seeds"
"$dir/fuzz/fmp_make_corpus" "$dir/seeds"
