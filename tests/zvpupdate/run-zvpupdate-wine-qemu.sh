#!/bin/sh
# Runs the Windows zvpupdate.exe under Wine in a QEMU guest (the harness's
# wine-probe.sh: the guest's drive, QEMU's SCSI CD on virtio, is the Wine
# CD-ROM drive E:, and pass-through becomes SG_IO on it), and checks its
# exit code and what it says.
#   run-zvpupdate-wine-qemu.sh QEMU_DRIVE CASE EXE ZVPTOOL WORK
#   CASE   list, or check (the drive empty, its tray closed)
#   WORK   a folder of this machine, which the guest sees: ZVPTOOL makes
#          RX-318K-P_DAD.ZVP there, named to check with --file
# Exit 0 as expected, 1 not, 2 usage, 77 without EXE (no Windows build);
# the harness's 124 and 125 as they are.
set -eu
. "$(dirname "$0")/../qemu/guest.sh"
[ $# -eq 5 ] || { echo "usage: $0 QEMU_DRIVE CASE EXE ZVPTOOL WORK" >&2; exit 2; }
drive=$1 case=$2 exe=$3 zvptool=$4 files=$5
[ -f "$exe" ] || { echo "no $exe: build the Windows zvpupdate.exe first"; exit 77; }
rm -rf "$files" && mkdir -p "$files"
head -c 1048576 /dev/zero | tr '\0' Z >"$files/data"
"$zvptool" make --vendor KELM --product RX-318K-P --revision DAD --block-size 32768 \
    "$files/data" "$files/RX-318K-P_DAD.ZVP" >/dev/null
case $case in
    list) set -- list; want=0 says="E:  KELM RX-318K-P D.AB  -> D.AD from RX-318K-P_DAD.ZVP" ;;
    check) set -- check --file "Z:$files/RX-318K-P_DAD.ZVP"; want=0
           says="E: A RX-318K-P was found that could be updated to firmware revision D.AD." ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac
output=$(mktemp)
trap 'rm -f "$output"' EXIT
harness "$output" "$output" "$drive/wine-probe.sh" --timeout "$guest_seconds" --vendor KELM --product RX-318K-P --revision D.AB "$exe" "$@" || true
tr -d '\r' <"$output" >"$output.txt" && mv "$output.txt" "$output"
bad=0
grep -q "^wine-probe: program exit $want " "$output" || { echo "not exit $want"; bad=1; }
grep -qF -- "$says" "$output" || { echo "no \"$says\""; bad=1; }
if [ $bad -ne 0 ]; then
    echo "zvpupdate.exe $* said:"
    cat "$output"
    exit 1
fi
echo "zvpupdate.exe $case under Wine on virtio: as expected"
