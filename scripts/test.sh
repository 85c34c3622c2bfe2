#!/bin/sh
# Runs every test: installs what is missing, builds side by side the Windows
# program with its tests, the native core with its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets and the
# native programs the QEMU guests run;
# runs each fuzz target briefly over its seeds (scripts/fuzz.sh --quick; the
# long run is scripts/fuzz.sh SECONDS), then side by side the native tests,
# the Windows tests under Wine, each ctest entry in a Wine session of its
# own, and the QEMU tests, each in a guest of its own on QEMU's drives (the
# qemu-drive harness beside this tree, ../shared/qemu-drive; without it
# that set is not run and says so), as many at a time as there are cores.
# Each stage prints its header and one result line; its output goes to a
# log in build/logs/, whose end is shown when the stage fails. Ends with
# one summary line per test set; exits non-zero on any failure.
#   scripts/test.sh
set -u
cd "$(dirname "$0")/.."
. scripts/lib.sh
status=0
summary=""

./scripts/setup.sh || exit 1

test_presets="native-sanitize windows"
if [ -x ../shared/qemu-drive/run.sh ]; then
    test_presets="$test_presets qemu"
    qemu_line=""
else
    qemu_line="qemu: not run: no qemu-drive harness at ../shared/qemu-drive"
fi

build_presets="$test_presets fuzz"
echo "== build $(echo $build_presets | sed 's/ /, /g'), side by side (logs $logs/build-PRESET.log)"
builds=""
for preset in $build_presets; do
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

# run_sets PRESET...: the sets side by side, each with its log; the Windows
# entries wait on Wine and their displays, the QEMU ones on their guests,
# more than on the cores.
run_sets() {
    together=""
    [ $# -eq 1 ] || together=", side by side"
    echo "== test $(echo "$@" | sed 's/ /, /g')$together (logs $logs/ctest-PRESET.log)"
    tests=""
    for preset in "$@"; do
        log=$logs/ctest-$preset.log
        fresh_log "$log"
        # Each guest's emulated processors are busy threads here: half the
        # cores for the guests leaves the Wine runs in them their pace.
        jobs=$(nproc)
        [ "$preset" != qemu ] || jobs=$((jobs / 2 + 1))
        run_logged --as "$preset" "$log" ctest --preset "$preset" -j "$jobs" &
        tests="$tests $!"
    done
    for test_run in $tests; do
        wait "$test_run" || status=1
    done
}
# With few cores the guests would starve the Windows programs of them: the
# QEMU set then runs after the others.
if [ -z "$qemu_line" ] && [ "$(nproc)" -lt 8 ]; then
    run_sets native-sanitize windows
    run_sets qemu
else
    # shellcheck disable=SC2086
    run_sets $test_presets
fi
for preset in $test_presets; do
    log=$logs/ctest-$preset.log
    # ctest's own closing line: "100% tests passed, 0 tests failed out of 139".
    # The summary names the set with one plain word: native, windows, qemu.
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

[ -z "$qemu_line" ] || summary="$summary
$qemu_line"

echo
echo "== Summary"
echo "$summary"
exit $status
