#!/bin/sh
# The README shows the demonstration's sample file twice: its first 64 bytes
# as `od -A d -t x1 -N 64` prints them, and what `zvptool info` prints for
# it, each as the indented block after a marker line:
#   <!-- od -A d -t x1 -N 64 RX-318K-P_DAD.ZVP -->
#   <!-- zvptool info RX-318K-P_DAD.ZVP -->
# This makes the sample as the demonstration does and compares both.
#   check-readme-example.sh ZVPTOOL README SCRATCH_DIR
set -eu
zvptool=$1 readme=$2 scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
sh "$here/../../demo/make-demo-folder.sh" "$scratch" "$zvptool"
od -A d -t x1 -N 64 "$scratch/update/RX-318K-P_DAD.ZVP" >"$scratch/od.txt"
status=0

# shown MARKER: the indented block after the line "<!-- MARKER -->".
shown() {
    awk -v marker="<!-- $1 -->" '
        $0 == marker {found = 1; next}
        found && /^    / {print substr($0, 5); block = 1; next}
        found && (block || !/^$/) {exit}' "$readme"
}
check() {
    shown "$1" >"$scratch/readme.txt"
    if [ ! -s "$scratch/readme.txt" ]; then
        echo "$readme shows no block after <!-- $1 -->"
        status=1
    elif ! diff -u "$scratch/readme.txt" "$2"; then
        echo "$readme shows another \"$1\" than the tools print (- README, + the tools)"
        status=1
    fi
}
check "od -A d -t x1 -N 64 RX-318K-P_DAD.ZVP" "$scratch/od.txt"
check "zvptool info RX-318K-P_DAD.ZVP" "$scratch/zvptool-info.txt"
[ $status -eq 0 ] && echo "$readme shows the sample file's bytes and what zvptool info prints for it"
exit $status
