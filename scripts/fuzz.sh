#!/bin/sh
# Runs every fuzz target of the fuzz build for the given number of seconds
# each (default 60), starting from its seed corpus:
#   scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
found=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus="$build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "$build/fuzz/seeds/$name"
done
[ $found -eq 1 ] || echo "no fuzz targets built"
