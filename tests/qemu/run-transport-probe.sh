#!/bin/sh
# Runs the SCSI generic transport's probe (sg_probe_linux) in a QEMU guest,
# against QEMU's own drive through the guest kernel's SCSI stack, and checks
# every outcome against what that drive answers on that bus in that state.
#   run-transport-probe.sh QEMU_DRIVE BUS STATE PROBE
#   QEMU_DRIVE  the qemu-drive folder (run.sh); QEMU_DRIVE_CACHE as it reads it
#   BUS         virtio or lsi (SCSI CD), ide or ahci (ATAPI CD)
#   STATE       empty (no disc, tray closed), tray-open (opened by the host
#               before the probe), disc (a disc in)
#   PROBE       the probe program, by its absolute path on this machine
# Exit 0 when every outcome is as expected, 1 on a mismatch, 2 on usage,
# and the harness's own code (124 time-out, 125 harness) when it failed.
set -eu
. "$(dirname "$0")/guest.sh"
[ $# -eq 4 ] || { echo "usage: $0 QEMU_DRIVE BUS STATE PROBE" >&2; exit 2; }
drive=$1 bus=$2 state=$3 probe=$4

case $bus in
    virtio | lsi) scsi=yes response=70 ;;
    ide | ahci) scsi=no response=f0 ;;  # the ATAPI CD sets the VALID bit
    *) echo "unknown bus $bus" >&2; exit 2 ;;
esac
medium=none
command="chroot /host $probe"
case $state in
    empty) ;;
    tray-open) command="hostctl open-tray >/dev/null && $command" ;;
    disc) medium=test ;;
    *) echo "unknown state $state" >&2; exit 2 ;;
esac

# The sense the drive returns for KEY/ASC/ASCQ, fixed format as QEMU sends it.
sense() {
    echo "key=$1 asc=$2 ascq=$3 sense=$response 00 $1 00 00 00 00 0a 00 00 00 00 $2 $3"
}

# What the drives of QEMU 7.2 answer, as measured on each bus.
expected=$(mktemp) output=$(mktemp) errors=$(mktemp)
trap 'rm -f "$expected" "$output" "$errors"' EXIT
{
    echo "devices 1"
    echo "device 0 name=/dev/sr0 node=/dev/sg0 lun=0 open=ok"
    echo "inquiry ok moved=36 "
    echo "vendor-inquiry ok moved=36 "
    echo "event-status ok moved=8 "
    echo "lock ok"
    if [ $scsi = yes ]; then
        echo 'identity vendor="KELM" product="RX-318K-P" revision="D.AB"'
        # 36 bytes arrive into 96; the LSI adapter's driver reports a
        # residual of 36, so 60 count as moved.
        [ $bus = virtio ] && moved=36 || moved=60
        echo "inquiry-96 ok moved=$moved"
        # The current profile: none without a disc, CD-ROM with the test disc.
        [ $state = disc ] && profile=08 || profile=00
        echo "get-configuration ok moved=16 data=00 00 00 24 00 00 00 $profile 00 00 03 08 "
    else
        echo 'identity vendor="QEMU" product="QEMU DVD-ROM" revision="D.AB"'
        # libata reports no residual for ATAPI: the whole buffer counts.
        echo "inquiry-96 ok moved=96"
        echo "get-configuration refused moved=0 $(sense 05 24 00)"
    fi
    echo "inquiry-96 tail=zero"
    case $bus in
        virtio) echo "limits ok transfer=32768 pages=254 alignment=3" ;;
        lsi) echo "limits ok transfer=32768 pages=96 alignment=3" ;;
        ide) echo "limits ok transfer=32768 pages=127 alignment=511" ;;
        ahci) echo "limits ok transfer=32768 pages=167 alignment=511" ;;
    esac
    case $state in
        empty)
            echo "test-unit-ready refused moved=0 $(sense 02 3a 00)"
            echo "media tray=closed disc=absent" ;;
        tray-open)
            # The SCSI CD reports the opened tray once as a unit attention.
            [ $scsi = yes ] && key=06 || key=02
            echo "test-unit-ready refused moved=0 $(sense $key 3a 00)"
            echo "media tray=open disc=absent" ;;
        disc)
            echo "test-unit-ready ok moved=0"
            echo "media tray=closed disc=present" ;;
    esac
    # WRITE BUFFER is refused on every bus and nothing counts as moved:
    # not ready on the SCSI CD without a disc, an invalid command otherwise.
    if [ $scsi = yes ] && [ $state != disc ]; then
        echo "write-buffer-4 refused moved=0 $(sense 02 3a 00)"
    else
        echo "write-buffer-4 refused moved=0 $(sense 05 20 00)"
    fi
} >"$expected"

run_in_guest "$drive" "$bus" "$medium" "$command" "$output" "$errors"

# Each expected line begins some line of the output.
mismatches=0
while IFS= read -r line; do
    if ! awk -v want="$line" 'index($0, want) == 1 { found = 1 } END { exit !found }' "$output"; then
        echo "expected: $line"
        mismatches=$((mismatches + 1))
    fi
done <"$expected"
if [ $mismatches -ne 0 ]; then
    echo "$mismatches outcome(s) not as expected on $bus ($state); the probe said:"
    cat "$output"
    exit 1
fi
echo "$bus ($state): every outcome as expected"
