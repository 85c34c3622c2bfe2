#!/bin/sh
# Runs every fuzz target of the fuzz build for the given number of seconds
# each (default 60), starting from its seed corpus; fails at the first
# target that finds a crash or a broken invariant. Findings go to
# build/fuzz/fuzz/artifacts/, the corpus that grows to
# build/fuzz/fuzz/corpus/<target>/.
#   scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
found=0
mkdir -p "$build/fuzz/artifacts"
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus="$build/fuzz/corpus/$name"
    seeds="$build/fuzz/seeds/$name"
    mkdir -p "$corpus" "$seeds"
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/artifacts/$name-" "$corpus" "$seeds"
done
[ $found -eq 1 ] || echo "no fuzz targets built"
