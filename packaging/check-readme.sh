#!/bin/sh
# The release's readme explains what a Windows user meets:
#   check-readme.sh README TEXTS RESOURCE_IDS
# Every message that start-up and the main dialog can show is in it as the
# program shows it (its first line, the drive model and version filled in),
# taken from the program's own string table (its English Texts.h, the
# ids from resource.h), so that a message changed in
# the program cannot go unexplained; and it tells where the firmware file
# must be, that the program writes nothing on the disk, what a failed
# download asks of the user, and how to check the signature. Its lines fit
# a plain 80-column window.
set -u
readme=$1 texts=$2 ids=$3
fail=0

# need TEXT WHY: the readme holds TEXT.
need() {
    grep -F -q -- "$1" "$readme" || { echo "the readme does not say $2: no \"$1\""; fail=1; }
}

# The first line of string NAME as shown: "" is one double quote, the text
# ends at its first line break, %1 and %2 are filled in.
message() {
    id=$(sed -n "s/^#define $1  *\\([0-9][0-9]*\\) *\$/\\1/p" "$ids")
    text=$(sed -n "s/^#define ZVP_STRING_$id  *\"\\(.*\\)\"\$/\\1/p" "$texts")
    [ -n "$id" ] && [ -n "$text" ] || { echo "no string $1 in $texts" >&2; return 1; }
    printf '%s\n' "$text" | sed 's/""/"/g; s/\\[rn].*//; s/ *$//' | sed "s/%1/${2-}/g; s/%2/${3-}/g"
}

count=0
for row in "IDS_UNSUPPORTED_WINDOWS" "IDS_NOT_ADMINISTRATOR" "IDS_ALREADY_RUNNING" \
           "IDS_NO_DRIVE RX-318K-P" "IDS_NO_FIRMWARE_FILE RX-318K-P" "IDS_SEVERAL_FIRMWARE_FILES 2" \
           "IDS_FIRMWARE_BROKEN" "IDS_CONFIRM_UPDATE RX-318K-P D.AD" "IDS_REMOVE_DISC RX-318K-P" \
           "IDS_UPDATE_STOPPED" "IDS_FILE_NOT_FOR_DRIVE RX-318K-P" "IDS_UPDATE_FAILED" \
           "IDS_UPDATE_DONE"; do
    # shellcheck disable=SC2086
    shown=$(message $row) || { fail=1; continue; }
    need "$shown" "what ${row%% *} means"
    count=$((count + 1))
done
need "C.C. : " "what the drive's error code means"
need "Rcv. : unknown exception" "what the unknown failure of the test means"

need "RX-318K-P_DAD.ZVP" "the firmware file's name"
need "current folder" "where the program looks for the file"
need "writes nothing on the disk" "that the program writes nothing"
need "Do not switch off" "what to do after a failed download"
need "run the update again" "what to do after a failed download"
need "Digital Signatures" "how Windows shows the signature"
need "osslsigncode verify" "how to check the signature elsewhere"
need "administrator" "to run as administrator"
need "Windows 2000" "which Windows it runs on"
for module in ZvpUpdater_DE.DLL ZvpUpdater_JP.DLL ZvpUpdater_CN.DLL; do
    need "$module" "which language module it ships"
done
need "system locale" "what chooses the language"

long=$(tr -d '\r' <"$readme" | awk 'length($0) > 79 {print NR": "$0}')
[ -z "$long" ] || { echo "lines longer than 79 columns:"; echo "$long"; fail=1; }
[ $fail -eq 0 ] && echo "$readme: the $count messages of the program and what the user needs"
exit $fail
