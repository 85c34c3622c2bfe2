#!/bin/sh
# Runs every test: installs what is missing, builds side by side the Windows
# program with its tests, the native core with its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets;
# runs each fuzz target briefly over its seeds (scripts/fuzz.sh --quick; the
# long run is scripts/fuzz.sh SECONDS), then side by side the native tests
# and the Windows tests under Wine, each ctest entry in a Wine session of its own, as many
# at a time as there are cores. Each stage prints its header and one result
# line; its output goes to a log in build/logs/, whose end is shown when the
# stage fails. Ends with one summary line per test set; exits non-zero on
# any failure.
#   scripts/test.sh
set -u
cd "$(dirname "$0")/.."
. scripts/lib.sh
status=0
summary=""

./scripts/setup.sh || exit 1

echo "== build windows, native-sanitize and fuzz, side by side (logs $logs/build-PRESET.log)"
builds=""
for preset in windows native-sanitize fuzz; do
    log=$logs/build-$preset.log
    fresh_log "$log"
    run_logged --as "$preset" "$log" sh -c "cmake --preset $preset && cmake --build --preset $preset" &
    builds="$builds $!"
done
for build in $builds; do
    wait "$build" || status=1
done
[ $status -eq 0 ] || { echo "a build failed: no tests run"; exit 1; }

echo "== fuzz: each target over its seeds and a fixed set of inputs made from them"
fuzz_log=$logs/fuzz.log
./scripts/fuzz.sh --quick | tee "$fuzz_log"
# The pipe keeps tee's status: fuzz.sh's closing line tells.
summary=$(grep '^fuzz: ' "$fuzz_log" || echo "fuzz: no result")
case $summary in
"fuzz: "*" passed, 0 failed") ;;
*) status=1 ;;
esac

# The native and the Windows tests side by side: the Windows entries wait on
# Wine and their displays more than on the cores.
echo "== test native-sanitize and windows, side by side (logs $logs/ctest-PRESET.log)"
tests=""
for preset in native-sanitize windows; do
    log=$logs/ctest-$preset.log
    fresh_log "$log"
    run_logged --as "$preset" "$log" ctest --preset "$preset" -j "$(nproc)" &
    tests="$tests $!"
done
for test_run in $tests; do
    wait "$test_run" || status=1
done
for preset in native-sanitize windows; do
    log=$logs/ctest-$preset.log
    # ctest's own closing line: "100% tests passed, 0 tests failed out of 139".
    # The summary names the set with one plain word: native or windows.
    set_name=${preset%-sanitize}
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log")
    if [ -n "$counts" ]; then
        set -- $counts
        line="$set_name: $(($2 - $1)) passed, $1 failed"
        [ "$2" -gt 0 ] || { line="$set_name: no tests ran"; status=1; }
    else
        line="$set_name: no result (see $log)"
        status=1
    fi
    summary="$summary
$line"
done

echo
echo "== Summary"
echo "$summary"
exit $status
