#!/bin/sh
# Makes the demonstration's folders under OUT: the sample firmware file
# RX-318K-P_DAD.ZVP, made with zvptool from data of our own (a repeated line
# of text, 1 MiB in 32 blocks of 32 KiB: no firmware of any real drive), in
# OUT/update, OUT/restart and OUT/refusal; what zvptool said while making it in
# OUT/zvptool-make.txt and what `zvptool info` says of it in
# OUT/zvptool-info.txt. Whatever OUT held before is removed.
#   make-demo-folder.sh OUT ZVPTOOL...
# ZVPTOOL... is the command that runs zvptool, by absolute paths (it runs
# in OUT/update too): the native tool, or the
# Windows one with its Wine runner in front.
set -eu
out=$1
shift
rm -rf "$out"
mkdir -p "$out/update" "$out/restart" "$out/refusal"
data=$out/firmware-data.bin
yes "KELM RX-318K-P sample firmware D.AD for the demonstration's simulated drive" |
    head -c 1048576 >"$data"
"$@" make --vendor KELM --product RX-318K-P --revision DAD --block-size 32768 \
    "$data" "$out/update/RX-318K-P_DAD.ZVP" >"$out/zvptool-make.txt"
(cd "$out/update" && "$@" info RX-318K-P_DAD.ZVP) >"$out/zvptool-info.txt"
cp "$out/update/RX-318K-P_DAD.ZVP" "$out/restart/"
cp "$out/update/RX-318K-P_DAD.ZVP" "$out/refusal/"
