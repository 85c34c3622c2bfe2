#!/bin/sh
# Runs the native zvpupdate in a QEMU guest (the qemu-drive harness, the
# host's root under chroot) against QEMU's own drive through the guest
# kernel's SCSI stack, and checks its exit code and what it says.
#   run-zvpupdate-qemu.sh QEMU_DRIVE BUS CASE ZVPUPDATE ZVPTOOL WORK
#   BUS    virtio or lsi (SCSI CD: it reports the identity it is given, a
#          KELM RX-318K-P at D.AB), ide or ahci (ATAPI CD: QEMU's identity)
#   CASE   list; check-empty, check-tray-open, check-disc; check-no-access
#          (as a user without rights on the node); update-refused
#   WORK   a folder of this machine, which the guest sees under chroot: the
#          run's current folder, where ZVPTOOL makes RX-318K-P_DAD.ZVP
# Exit 0 as expected, 1 not, 2 usage; the harness's 124 and 125 as they are.
set -eu
. "$(dirname "$0")/../qemu/guest.sh"
[ $# -eq 6 ] || { echo "usage: $0 QEMU_DRIVE BUS CASE ZVPUPDATE ZVPTOOL WORK" >&2; exit 2; }
drive=$1 bus=$2 case=$3 zvpupdate=$4 zvptool=$5 files=$6
rm -rf "$files" && mkdir -p "$files"
head -c 1048576 /dev/zero | tr '\0' Z >"$files/data"
"$zvptool" make --vendor KELM --product RX-318K-P --revision DAD --block-size 32768 \
    "$files/data" "$files/RX-318K-P_DAD.ZVP" >/dev/null

case $bus in
    virtio | lsi) listed="/dev/sr0 (/dev/sg0)  KELM RX-318K-P D.AB  -> D.AD from RX-318K-P_DAD.ZVP" ;;
    ide | ahci) listed="/dev/sr0 (/dev/sg0)  QEMU QEMU DVD-ROM D.AB  not supported" ;;
    *) echo "unknown bus $bus" >&2; exit 2 ;;
esac
medium=none before= as=
run="cd $files && $zvpupdate"
case $case in
    list) args=list want=0 says=$listed ;;
    check-empty) args=check want=0 says="/dev/sr0: A RX-318K-P was found that could be updated to firmware revision D.AD." ;;
    check-tray-open) args=check want=1 before="hostctl open-tray >/dev/null &&"
                     says="Remove the disc from the RX-318K-P and close the tray please." ;;
    check-disc) args=check want=1 medium=test says="Remove the disc from the RX-318K-P and close the tray please." ;;
    check-no-access) args=check want=3 as="/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"
                     # The program and its file from the guest's /tmp: the
                     # build tree may lie where that user cannot reach.
                     before="chroot /host /bin/sh -c 'mkdir -m 755 /tmp/run && cp $zvpupdate $files/RX-318K-P_DAD.ZVP /tmp/run/' &&"
                     run="cd /tmp/run && ./zvpupdate"
                     says="zvpupdate: /dev/sr0: no access; it needs root, or read and write access to /dev/sg0" ;;
    update-refused) args="update --yes --log /tmp/update.log" want=1 says="Firmware update has been Failed." ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac

output=$(mktemp) errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
# The exit code, then the tray's state as the host sees it, then the log.
payload="$before chroot /host $as /bin/sh -c '$run $args 2>&1; echo exit=\$?; cat /tmp/update.log 2>/dev/null || true'; hostctl status"
run_in_guest "$drive" "$bus" "$medium" "$payload" "$output" "$errors"

bad=0
grep -qx "exit=$want" "$output" || { echo "not exit $want"; bad=1; }
grep -qF -- "$says" "$output" || { echo "no \"$says\""; bad=1; }
if [ "$case" = update-refused ]; then
    # The drive refused the header block: nothing is told as done, the tray
    # is released after the refusal and the log shows both.
    grep -q "successfully" "$output" && { echo "a refused update told as done"; bad=1; }
    grep -q '| WRITE BUFFER  *| 3B 04 .*| CHECK CONDITION ' "$output" || { echo "no refused WRITE BUFFER in the log"; bad=1; }
    grep -q '| PREVENT ALLOW MEDIUM REMOVAL  | 1E 00 00 00 00 00 ' "$output" || { echo "no release in the log"; bad=1; }
    grep -q '"locked": *false' "$output" || { echo "the tray is still locked"; bad=1; }
fi
if [ $bad -ne 0 ]; then
    echo "zvpupdate $args on $bus said:"
    cat "$output"
    exit 1
fi
echo "zvpupdate $args on $bus ($case): as expected"
