#!/bin/sh
# Builds the benchmarks optimised as a user's build would be (preset
# native-release: Release, -O3, NDEBUG) and runs them; arguments go to each
# benchmark (for example --benchmark_repetitions=5). Build log in
# build/logs/build-native-release.log.
#   scripts/bench.sh [BENCHMARK OPTIONS...]
set -eu
cd "$(dirname "$0")/.."
. scripts/lib.sh

log=$logs/build-native-release.log
fresh_log "$log"
echo "== build native-release: the benchmarks (log $log)"
run_logged "$log" sh -c 'cmake --preset native-release && cmake --build --preset native-release'
# Debian's Google Benchmark library is compiled with optimisation but
# without NDEBUG, so it prints that it "was built as DEBUG"; the code it
# measures here is ours, built Release.
echo "   (Google Benchmark's \"Library was built as DEBUG\" below is about Debian's build of the"
echo "   library itself; the benchmarks and the code they measure are built Release)"
for bench in device_bench update_bench; do
    echo "== $bench"
    "build/native-release/bench/$bench" "$@"
done
