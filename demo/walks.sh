#!/bin/sh
# The demonstration's two walks, headless: makes the demonstration folders
# in OUT (make-demo-folder.sh), then DemoWalk.exe walks ZvpUpdaterDemo.exe
# through the update (OUT/update) and the drive's refusal (OUT/refusal).
# Each walk prints a line per step as it goes; each folder ends up holding
# screenshots/NN-STEP.png, drive.log (one line a command the simulated drive
# answered) and exit-code. Ends with one summary line; exit status 0 when
# both walks saw what they should.
#   walks.sh [--only WALK] [--language TAG MODULE_DIR] OUT RUNNER PROGRAM WALKER ZVPTOOL...
# --only runs that one walk (update, restart or refusal) instead.
# --language walks the program in a language (de, ja or zh-TW): a copy of
# PROGRAM in OUT/program with that language's module from MODULE_DIR beside
# it, under the system locale that chooses it (scripts/language.sh); every
# text the walker checks is then the module's.
# RUNNER runs a Windows program under Wine (build/windows/wine-run.sh) in a
# session that is already up; ZVPTOOL... as for make-demo-folder.sh.
set -u
walks="update refusal"
language="" modules=""
while [ $# -gt 0 ]; do
    case $1 in
        --only) walks=$2; shift 2 ;;
        --language) language=$2 modules=$3; shift 3 ;;
        *) break ;;
    esac
done
out=$1 runner=$2 program=$3 walker=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/language.sh"
sh "$here/make-demo-folder.sh" "$out" "$@" || { echo "demo: the sample firmware file was not made"; exit 1; }
if [ -n "$language" ]; then
    program=$(place_language "$language" "$program" "$modules" "$out/program") || {
        echo "demo: no module for $language in $modules"; exit 1; }
    LC_ALL=$(language_locale "$language")
    export LC_ALL
    echo "demo: in $language (LC_ALL=$LC_ALL): $program"
fi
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
