#!/bin/sh
# The demonstration's two walks, headless: makes the demonstration folders
# in OUT (make-demo-folder.sh), then DemoWalk.exe walks ZvpUpdaterDemo.exe
# through the update (OUT/update) and the drive's refusal (OUT/refusal).
# Each walk prints a line per step as it goes; each folder ends up holding
# screenshots/NN-STEP.png, drive.log (one line a command the simulated drive
# answered) and exit-code. Ends with one summary line; exit status 0 when
# both walks saw what they should.
#   walks.sh [--only WALK] OUT RUNNER PROGRAM WALKER ZVPTOOL...
# --only runs that one walk (update, restart or refusal) instead.
# RUNNER runs a Windows program under Wine (build/windows/wine-run.sh) in a
# session that is already up; ZVPTOOL... as for make-demo-folder.sh.
set -u
walks="update refusal"
if [ "${1:-}" = "--only" ]; then
    walks=$2
    shift 2
fi
out=$1 runner=$2 program=$3 walker=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
sh "$here/make-demo-folder.sh" "$out" "$@" || { echo "demo: the sample firmware file was not made"; exit 1; }
sed 's/^/zvptool: /' "$out/zvptool-make.txt"

passed=0 count=0
for walk in $walks; do
    count=$((count + 1))
    # A walk bounds each of its waits; the timeout only guards Wine itself.
    if timeout 300 "$runner" "$walker" "$walk" "$program" "$out/$walk"; then
        passed=$((passed + 1))
    fi
done
codes="" folders=""
for walk in $walks; do
    codes="$codes${codes:+; }$walk: exit code $(cat "$out/$walk/exit-code" 2>/dev/null || echo none)"
    folders="$folders${folders:+ and }$out/$walk"
done
echo "demo: $passed of $count walks passed ($codes); screenshots and drive logs in $folders"
[ "$passed" -eq "$count" ]
