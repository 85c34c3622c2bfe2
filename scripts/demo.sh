#!/bin/sh
# The demonstration: ZvpUpdaterDemo.exe, the program itself with a simulated
# drive in place of SCSI pass-through (a KELM RX-318K-P at D.AB as E:), run
# under Wine beside a sample firmware file made with zvptool. Needs
# ./scripts/build.sh first (which ends by running this).
#   scripts/demo.sh          with a display: the program opens and you click
#                            through it; without one: the walks below
#   scripts/demo.sh --walk   the robot walks it, under Xvfb when there is no
#                            display: the update, then the drive's refusal
#   --language de|ja|zh-TW   either of them in German, Japanese or Traditional
#                            Chinese: the module beside a copy of the program,
#                            under the system locale that chooses it
# Everything lands in build/demo/: the folders the program runs in, each
# with its screenshots, the drive's log and the exit code.
set -u
cd "$(dirname "$0")/.."
top=$(pwd)
windows=$top/build/windows
program=$windows/demo/ZvpUpdaterDemo.exe
walker=$windows/demo/DemoWalk.exe
zvptool=$top/build/native/tools/zvptool/zvptool
out=$top/build/demo
. scripts/language.sh
walk="" language=""
while [ $# -gt 0 ]; do
    case $1 in
        --walk) walk=yes; shift ;;
        --language)
            language=${2:-}
            language_suffix "$language" >/dev/null || {
                echo "demo.sh: --language takes de, ja or zh-TW, not \"$language\"" >&2; exit 2; }
            shift 2 ;;
        *) echo "usage: scripts/demo.sh [--walk] [--language de|ja|zh-TW]" >&2; exit 2 ;;
    esac
done
[ -z "$language" ] || out=$out/$language
for file in "$program" "$walker" "$zvptool" "$windows/wineprefix/.zvp-ready"; do
    [ -e "$file" ] || { echo "demo.sh: $file is missing: run ./scripts/build.sh first" >&2; exit 1; }
done

if [ -n "${DISPLAY:-}" ] && [ -z "$walk" ]; then
    sh demo/make-demo-folder.sh "$out" "$zvptool" || exit 1
    if [ -n "$language" ]; then
        program=$(place_language "$language" "$program" "$windows/res" "$out/program") || exit 1
        LC_ALL=$(language_locale "$language")
        export LC_ALL
    fi
    echo "== demo: ZvpUpdaterDemo.exe opens in $out/update beside RX-318K-P_DAD.ZVP; click through it"
    status=0
    (cd "$out/update" && "$windows/wine-run.sh" "$program") || status=$?
    echo "$status" >"$out/update/exit-code"
    echo "demo: ZvpUpdaterDemo.exe ended with exit code $status; the drive's log is $out/update/drive.log"
    exit 0
fi

echo "== demo: the robot walks ZvpUpdaterDemo.exe (a simulated drive) through an update and a refusal"
# On the display in DISPLAY; without one in a Wine session of its own (a
# copy of the prefix, its own Xvfb display and wineserver), ended with the
# walks.
set -- sh demo/walks.sh ${language:+--language "$language" "$windows/res"} \
    "$out" "$windows/wine-run.sh" "$program" "$walker" "$zvptool"
[ -n "${DISPLAY:-}" ] || set -- sh cmake/wine-session.sh "$windows/wineprefix" "$@"
exec "$@"
