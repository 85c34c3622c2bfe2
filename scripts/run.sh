#!/bin/sh
# Runs the Windows program under Wine, in the build's private prefix
# (build/windows/wineprefix, made by scripts/build.sh) and without Wine's
# diagnostic messages (WINEDEBUG=-all unless WINEDEBUG is set). The program
# looks for its firmware file in the current folder, so run this from the
# folder that holds RX-318K-P_DAD.ZVP. Prints the program's exit code and
# ends with it.
#   scripts/run.sh
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
program=$top/build/windows/app/ZvpUpdater.exe
runner=$top/build/windows/wine-run.sh
if [ ! -f "$program" ] || [ ! -x "$runner" ] || [ ! -f "$top/build/windows/wineprefix/.zvp-ready" ]; then
    echo "run.sh: no program or Wine prefix in $top/build/windows: run ./scripts/build.sh first" >&2
    exit 1
fi
status=0
"$runner" "$program" "$@" || status=$?
echo "run.sh: ZvpUpdater.exe ended with exit code $status" >&2
exit $status
