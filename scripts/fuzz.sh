#!/bin/sh
# Runs every fuzz target of the fuzz build (build it first: cmake --preset
# fuzz && cmake --build --preset fuzz).
#   scripts/fuzz.sh [SECONDS]   the long run: each target for SECONDS (default
#                               60) from its seeds and the corpus it grew
#                               before, which it grows further; the corpus is
#                               kept in build/fuzz/fuzz/corpus/<target>/
#   scripts/fuzz.sh --quick     what scripts/test.sh runs: each target over its
#                               seeds (the catalogue tests' fixture files), then
#                               a fixed number of inputs made from them with a
#                               fixed random seed; its corpus starts empty each
#                               time (build/fuzz/fuzz/quick/<target>/)
# libFuzzer's log goes to build/fuzz/fuzz/logs/<target>.log; the console
# gets one line per target and a closing count. Findings go to
# build/fuzz/fuzz/artifacts/. Fails when a target finds something.
set -eu
cd "$(dirname "$0")/.."
build=build/fuzz/fuzz
if [ "${1:-}" = "--quick" ]; then
    # A second or two per target; the time limit only guards a slow machine.
    limits="-runs=50000 -seed=1 -reload=0 -max_total_time=30"
    corpora=$build/quick
    fresh=yes
else
    limits="-max_total_time=${1:-60}"
    corpora=$build/corpus
    fresh=no
fi
artifacts=$build/artifacts
passed=0
failed=0
mkdir -p "$artifacts" "$build/logs"

for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$corpora/$name
    seeds=$build/seeds/$name
    log=$build/logs/$name.log
    [ "$fresh" = no ] || rm -rf "$corpus"
    mkdir -p "$corpus" "$seeds"
    found_before=$(ls "$artifacts" | grep -c "^$name-" || true)
    start=$(date +%s)
    status=0
    # shellcheck disable=SC2086
    "$target" $limits -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        "$corpus" "$seeds" >"$log" 2>&1 </dev/null || status=$?
    elapsed=$(($(date +%s) - start))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    findings=$(($(ls "$artifacts" | grep -c "^$name-" || true) - found_before))
    echo "$name: ${executions:-no count of} executions in $elapsed s, $findings findings (log $log)"
    if [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]; then
        passed=$((passed + 1))
        continue
    fi
    failed=$((failed + 1))
    echo "   $name ended with exit status $status; new artifacts:"
    ls -t "$artifacts" | grep "^$name-" | head -n "$findings" | sed "s|^|   $artifacts/|"
    # The sanitizer's or libFuzzer's report, from its first line.
    first=$(grep -n -m 1 -E '^==[0-9]+==|^ERROR:|runtime error:' "$log" | cut -d: -f1)
    tail -n "+${first:-1}" "$log" | head -n 60 | sed 's/^/   | /'
done

if [ $((passed + failed)) -eq 0 ]; then
    echo "no fuzz targets in $build: build them first (cmake --preset fuzz && cmake --build --preset fuzz)"
    exit 1
fi
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
