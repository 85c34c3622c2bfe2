#!/bin/sh
# Builds the benchmarks optimised as a user's build would be (preset
# native-release: Release, -O3, NDEBUG, on a Google Benchmark library built
# Release as well, in build/_benchmark) and runs them; arguments go to each
# benchmark (for example --benchmark_repetitions=5). Build logs in
# build/logs/.
#   scripts/bench.sh [BENCHMARK OPTIONS...]
set -eu
cd "$(dirname "$0")/.."
. scripts/lib.sh

library=build/_benchmark
log=$logs/benchmark-library.log
fresh_log "$log"
echo "== Google Benchmark built Release from Debian's source package, once (log $log)"
run_logged "$log" scripts/benchmark-library.sh "$(pwd)/$library"

log=$logs/build-native-release.log
fresh_log "$log"
echo "== build native-release: the benchmarks (log $log)"
run_logged "$log" sh -c 'cmake --preset native-release && cmake --build --preset native-release'
for bench in device_bench update_bench; do
    echo "== $bench"
    "build/native-release/bench/$bench" "$@"
done
