#!/bin/sh
# The demonstration's two walks, headless: makes the demonstration folders
# in OUT (make-demo-folder.sh), then DemoWalk.exe walks ZvpUpdaterDemo.exe
# through the update (OUT/update) and the drive's refusal (OUT/refusal).
# Each walk prints a line per step as it goes; each folder ends up holding
# screenshots/NN-STEP.png, drive.log (one line a command the simulated drive
# answered) and exit-code. Ends with one summary line; exit status 0 when
# both walks saw what they should.
#   walks.sh OUT RUNNER PROGRAM WALKER ZVPTOOL...
# RUNNER runs a Windows program under Wine (build/windows/wine-run.sh) in a
# session that is already up; ZVPTOOL... as for make-demo-folder.sh.
set -u
out=$1 runner=$2 program=$3 walker=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
sh "$here/make-demo-folder.sh" "$out" "$@" || { echo "demo: the sample firmware file was not made"; exit 1; }
sed 's/^/zvptool: /' "$out/zvptool-make.txt"

passed=0
for walk in update refusal; do
    # A walk bounds each of its waits; the timeout only guards Wine itself.
    if timeout 300 "$runner" "$walker" "$walk" "$program" "$out/$walk"; then
        passed=$((passed + 1))
    fi
done
update_code=$(cat "$out/update/exit-code" 2>/dev/null || echo none)
refusal_code=$(cat "$out/refusal/exit-code" 2>/dev/null || echo none)
echo "demo: $passed of 2 walks passed (update: exit code $update_code; refusal: exit code $refusal_code);" \
    "screenshots and drive logs in $out/update and $out/refusal"
[ "$passed" -eq 2 ]
