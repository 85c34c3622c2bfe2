#!/bin/sh
# Runs every test: installs what is missing, builds, then runs the native
# tests (under AddressSanitizer and UndefinedBehaviorSanitizer), the fuzz
# targets for a short while, and the Windows tests under Wine. Ends with the
# ctest summaries; exits non-zero on any failure.
#   scripts/test.sh
set -u
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0

step() {
    echo "== $*"
    "$@" || status=1
}

./scripts/setup.sh || exit 1
for preset in windows native-sanitize fuzz; do
    step cmake --preset "$preset" >/dev/null
    step cmake --build --preset "$preset"
done
[ $status -eq 0 ] || { echo "build failed"; exit 1; }

step ./scripts/fuzz.sh 30

for preset in native-sanitize windows; do
    echo "== ctest --preset $preset"
    ctest --preset "$preset" -j "$(nproc)" >"$log.$preset" 2>&1 || status=1
    cat "$log.$preset"
done

echo
echo "== Summary"
for preset in native-sanitize windows; do
    echo "$preset:"
    grep -E 'tests passed|tests failed out of|Total Test time' "$log.$preset" | sed 's/^/  /'
    rm -f "$log.$preset"
done
exit $status
