#!/bin/sh
# zvpupdate.exe under Wine, where pass-through finds no drive: --help and
# --version, a usage error, a listing of no drive (exit 0) and check and
# update refused for want of a drive (exit 1, string 106).
#   test-zvpupdate-wine.sh WINE_RUNNER EXE
set -u
[ $# -eq 2 ] || { echo "usage: $0 WINE_RUNNER EXE" >&2; exit 2; }
runner=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failures=0
while IFS='|' read -r args want text; do
    [ -n "$args" ] || continue
    # shellcheck disable=SC2086
    "$runner" "$exe" $args >out.raw 2>&1 </dev/null
    code=$?
    tr -d '\r' <out.raw >out.txt
    if [ $code -ne "$want" ] || ! grep -qF -- "$text" out.txt; then
        echo "FAIL: $args: exit code $code (not $want), said: $(cat out.txt) (not \"$text\")"
        failures=$((failures + 1))
    fi
done <<TABLE
--help|0|zvpupdate update [--device DEV] [--file FILE] [--yes] [--json] [--log FILE]
--version|0|zvpupdate ${ZVP_VERSION:-}
list --yes|2|unexpected --yes for list
list|0|no optical drive
list --json|0|{"drives":[]}
check|1|No RX-318K-P drive found.
update --yes --json|1|"message":"No RX-318K-P drive found."
update|2|no terminal to confirm on: run it with --yes
TABLE
echo "zvpupdate.exe: $failures failed"
[ $failures -eq 0 ]
