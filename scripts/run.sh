#!/bin/sh
# Runs the Windows program under Wine, in the build's private prefix
# (build/windows/wineprefix, made by scripts/build.sh) and without Wine's
# diagnostic messages (WINEDEBUG=-all unless WINEDEBUG is set). The program
# looks for its firmware file in the current folder, so run this from the
# folder that holds RX-318K-P_DAD.ZVP. Prints the program's exit code and
# ends with it.
#   scripts/run.sh [--language de|ja|zh-TW]
# --language runs it in German, Japanese or Traditional Chinese: a copy of
# the program in build/windows/language/TAG with that language's module
# beside it, under the system locale that chooses the module (LC_ALL for
# Wine: de_DE.UTF-8, ja_JP.UTF-8 or zh_TW.UTF-8).
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/language.sh"
language=""
if [ "${1:-}" = "--language" ]; then
    language=${2:-}
    shift 2 || shift
    language_suffix "$language" >/dev/null || {
        echo "run.sh: --language takes de, ja or zh-TW, not \"$language\"" >&2; exit 2; }
fi
program=$top/build/windows/app/ZvpUpdater.exe
runner=$top/build/windows/wine-run.sh
if [ ! -f "$program" ] || [ ! -x "$runner" ] || [ ! -f "$top/build/windows/wineprefix/.zvp-ready" ]; then
    echo "run.sh: no program or Wine prefix in $top/build/windows: run ./scripts/build.sh first" >&2
    exit 1
fi
if [ -n "$language" ]; then
    program=$(place_language "$language" "$program" "$top/build/windows/res" \
        "$top/build/windows/language/$language") || {
        echo "run.sh: no language module in $top/build/windows/res: run ./scripts/build.sh first" >&2; exit 1; }
    LC_ALL=$(language_locale "$language")
    export LC_ALL
fi
status=0
"$runner" "$program" "$@" || status=$?
echo "run.sh: ZvpUpdater.exe ended with exit code $status" >&2
exit $status
