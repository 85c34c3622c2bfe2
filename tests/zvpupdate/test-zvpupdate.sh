#!/bin/sh
# Runs zvpupdate's test flavour through a table of cases on simulated drives
# (ZVP_TEST_DRIVES, tests/zvpupdate/TestMain.cpp), in a fresh folder:
#   test-zvpupdate.sh ZVPUPDATE_TEST ZVPTOOL WORK
# ZVPTOOL makes the firmware files. ZVP_VERSION, when set, is the version
# --version must print; ZVP_JQ is jq, which reads the --json lines.
set -u
[ $# -eq 3 ] || { echo "usage: $0 ZVPUPDATE_TEST ZVPTOOL WORK" >&2; exit 2; }
cmd=$1 tool=$2 work=$3
jq=${ZVP_JQ:-jq}
command -v "$jq" >/dev/null 2>&1 || { echo "no jq: the --json cases cannot be read"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The firmware files: the drive's (1 MiB in 32 blocks), one whose data no
# longer matches its checksum, and the two of the two-candidates table.
mkdir files empty broken two
head -c 1048576 /dev/zero | tr '\0' 'Z' >data.bin
"$tool" make --vendor KELM --product RX-318K-P --revision DAD --block-size 32768 data.bin \
    files/RX-318K-P_DAD.ZVP >/dev/null || exit 2
cp files/RX-318K-P_DAD.ZVP broken/RX-318K-P_DAD.ZVP
printf 'Y' | dd of=broken/RX-318K-P_DAD.ZVP bs=1 seek=5000 conv=notrunc 2>/dev/null
cp files/RX-318K-P_DAD.ZVP two/A.ZVP
cp files/RX-318K-P_DAD.ZVP two/B.ZVP

# run FOLDER MACHINE ARGS...: the command in FOLDER on MACHINE, its input
# empty; standard output in std.txt, standard error in err.txt, both in
# out.txt, its exit code in $code.
run() {
    folder=$1 machine=$2
    shift 2
    (cd "$folder" && ZVP_TEST_DRIVES=$machine "$cmd" "$@" >../std.txt 2>../err.txt </dev/null)
    code=$?
    cat std.txt err.txt >out.txt
}

# expect CODE TEXT NAME: the last run ended with CODE and said TEXT (a fixed
# string; empty: anything).
expect() {
    if [ "$code" -ne "$1" ]; then
        fail "$3: exit code $code, not $1: $(cat out.txt)"
    elif [ -n "$2" ] && ! grep -qF -- "$2" out.txt; then
        fail "$3: no \"$2\" in: $(cat out.txt)"
    fi
}

# The table: folder | machine | arguments | exit code | what it says.
table='
files|E:|--help|0|zvpupdate update [--device DEV] [--file FILE] [--yes] [--json] [--log FILE]
files|E:|--version|0|zvpupdate '"${ZVP_VERSION:-}"'
files|E:||2|no command
files|E:|erase|2|unknown command erase
files|E:|check --yes|2|unexpected --yes for check
files|E:|list --device E:|2|unexpected --device for list
files|E:|update --device|2|--device needs a value
files|none|list|0|no optical drive
files|E:;F:,id=ACME/CD-X/1.00|list|0|F:  ACME CD-X 1.00  not supported
files|E:|list|0|E:  KELM RX-318K-P D.AB  -> D.AD from RX-318K-P_DAD.ZVP
files|none|check|1|No RX-318K-P drive found.
files|F:,id=ACME/CD-X/1.00|check|1|No RX-318K-P drive found.
files|E:|check|0|E: A RX-318K-P was found that could be updated to firmware revision D.AD.
files|E:;F:|check|2|several supported drives: E: F:; name one with --device
files|E:;F:|check --device F:|0|F: A RX-318K-P was found
files|E:;F:|check --device G:|1|G:: no such optical drive
files|E:;F:,id=ACME/CD-X/1.00|check --device F:|1|F: ACME CD-X 1.00 is not supported
files|E:;F:,id=ACME/CD-X/1.00|check|0|E: A RX-318K-P was found
files|E:,disc|check|1|Remove the disc from the RX-318K-P and close the tray please.
files|E:,open|check|1|Remove the disc from the RX-318K-P and close the tray please.
files|E:,fail=4A:2/04/01,fail=5A:2/04/01|check|1|the drive refused the readiness test (sense 2/04/01)
empty|E:|check|1|Unable to find the firmware file for the drive RX-318K-P.
broken|E:|check|1|The firmware data has broken.
empty|E:|check --file ../files/RX-318K-P_DAD.ZVP|0|could be updated to firmware revision D.AD
empty|E:|check --file ../broken/RX-318K-P_DAD.ZVP|1|The firmware data has broken.
empty|E:|check --file missing.ZVP|1|Unable to find the firmware file for the drive RX-318K-P.
empty|E:|check --file ../data.bin|1|Unable to find the firmware file for the drive RX-318K-P.
files|E:|update|2|no terminal to confirm on: run it with --yes
files|E:|update --yes|0|E: Firmware has been updated successfully.
files|E:,fail=3B@1:5/26/00|update --yes|1|The firmware data file is not used for RX-318K-P."
files|E:,fail=3B@5:3/0C/00|update --yes|1|Firmware update has been Failed.
files|E:,adapter=16384/16/0|update --yes|1|the firmware could not be sent in full
'
echo "$table" | while IFS='|' read -r folder machine args want text; do
    [ -n "$folder" ] || continue
    # shellcheck disable=SC2086
    run "$folder" "$machine" $args
    expect "$want" "$text" "[$machine] $args"
    echo "$failures" >failures
done
[ -f failures ] && failures=$(cat failures)

# Several acceptable files: the two-candidates table names A.ZVP and B.ZVP.
(cd two && ZVP_TEST_ENTRY_TABLE=two-candidates ZVP_TEST_DRIVES=E: "$cmd" check >../out.txt 2>&1)
code=$?
expect 1 "Found 2 firmware files." "two acceptable files"

# No access to the only drive: exit 3, the device and what it needs.
(cd files && ZVP_TEST_DENIED=E: ZVP_TEST_DRIVES=E: "$cmd" check >../out.txt 2>&1)
code=$?
expect 3 "E: no access; it needs root, or membership of group cdrom" "no access"

# The drive is updated and reports the new revision; with one that keeps
# its old revision until it is switched off and on, still exit 0.
run files E: update --yes
expect 0 "E: D.AB -> DAD" "verified"
grep -qF "saving firmware on the drive (up to 90 s); do not switch off" std.txt ||
    fail "update: no saving line"
[ "$(grep -c 'blocks, .* bytes, .*%' std.txt)" -eq 10 ] || fail "update: not one line a tenth: $(cat std.txt)"
(cd files && ZVP_TEST_KEEP_REVISION=1 ZVP_TEST_DRIVES=E: "$cmd" update --yes >../out.txt 2>&1)
code=$?
expect 0 "E: reports D.AB until it is switched off and on" "old revision kept"

# --json: one object a line; start, a block event for each of 32 blocks,
# saving, done, verified.
run files E: update --yes --json
expect 0 "" "update --json"
"$jq" -e . std.txt >/dev/null 2>&1 || fail "update --json: not JSON lines: $(cat std.txt)"
events=$("$jq" -r .event std.txt | uniq -c | awk '{ s = s (NR > 1 ? " " : "") $2 ":" $1 } END { print s }')
[ "$events" = "start:1 block:32 saving:1 done:1 verified:1" ] || fail "update --json events: $events"
[ "$("$jq" -r 'select(.event=="block") | .bytes' std.txt | tail -n 1)" = 1048576 ] ||
    fail "update --json: the last block does not count every byte"
[ "$("$jq" -r 'select(.event=="verified") | "\(.old) \(.new) \(.effective)"' std.txt)" = "D.AB DAD true" ] ||
    fail "update --json: verification: $(tail -n 1 std.txt)"
# A refusal: an error object with exit 1, no done.
run files E:,fail=3B@1:5/26/00 update --yes --json
expect 1 "" "refused --json"
[ "$("$jq" -r .event std.txt | tr '\n' ' ')" = "start error " ] || fail "refused --json events: $(cat std.txt)"
[ "$("$jq" -r 'select(.event=="error") | .exit' std.txt)" = 1 ] || fail "refused --json: exit not 1"
run files E:,id=ACME/CD-X/1.00 list --json
[ "$("$jq" -r '.drives[0] | "\(.device) \(.supported)"' std.txt)" = "E: false" ] || fail "list --json: $(cat std.txt)"

# --log: one line a command in the command log's format, in order; the
# download is header, 32 blocks and the save; a refusal shows its sense and
# the release of the tray after it.
run files E: update --yes --log ../update.log
expect 0 "" "update --log"
awk -F ' [|] ' 'NF != 6 { bad = 1 } END { exit bad }' update.log || fail "--log: a line not of six fields"
[ "$(grep -c '| WRITE BUFFER  .*| 3B 06 ' update.log)" -eq 32 ] || fail "--log: not 32 data blocks"
grep -q '^E: | WRITE BUFFER  *| 3B 04 00 00 00 00 00 00 80 40 00 00 | out 128    | GOOD ' update.log ||
    fail "--log: no header block line: $(grep 'WRITE BUFFER' update.log | head -n 1)"
grep -q '| 3B 07 00 00 00 00 00 00 00 40 00 00 | none 0     | GOOD ' update.log || fail "--log: no save"
grep -A 1 '| 3B 07 ' update.log | tail -n 1 | grep -q '^E: | INQUIRY ' ||
    fail "--log: no INQUIRY after the save"
run files E:,fail=3B@3:5/26/00 update --yes --log ../refused.log
expect 1 "" "refused --log"
grep -q 'CHECK CONDITION 5/26/00' refused.log || fail "--log: the refusal has no sense"
tail -n 1 refused.log | grep -q '| PREVENT ALLOW MEDIUM REMOVAL  | 1E 00 00 00 00 00 ' ||
    fail "--log: the tray is not released last: $(tail -n 1 refused.log)"

# A second updater on the same drive is refused while the first holds it.
mkdir locks
(cd files && ZVP_TEST_LOCK_DIR=../locks ZVP_TEST_DRIVES=E: "$cmd" check >../out.txt 2>&1)
code=$?
expect 0 "" "lock free"
flock locks/E.lock sh -c "cd files && ZVP_TEST_LOCK_DIR=../locks ZVP_TEST_DRIVES=E: '$cmd' check >../out.txt 2>&1; echo \$? >../code"
code=$(cat code)
expect 1 "E: another updater is using this drive" "lock held"

# On a terminal (script gives the command one): the confirmation, the
# program's own string, answered y or n; the bar redrawn in place.
if command -v script >/dev/null 2>&1; then
    for answer in y n; do
        (sleep 0.5; printf '%s\n' "$answer") |
            (cd files && ZVP_TEST_DRIVES=E: script -qec "'$cmd' update" /dev/null >../pty.raw)
        code=$?
        tr -d '\r' <pty.raw >out.txt
        grep -qF "Update your RX-318K-P's firmware to version D.AD ? [y/N] $answer" out.txt ||
            fail "confirmation $answer: $(cat out.txt)"
        if [ $answer = y ]; then
            expect 0 "E: Firmware has been updated successfully." "confirmed"
            [ "$(tr '\r' '\n' <pty.raw | grep -c '^\[#* *\] [0-9]*/32 blocks, ')" -eq 32 ] ||
                fail "terminal: not one bar a block: $(cat -v pty.raw)"
        else
            expect 1 "Update is stopped." "declined"
            grep -q "sending" out.txt && fail "declined: the download started"
        fi
    done
else
    fail "no script: the terminal cases cannot run"
fi

# Held requests to stop: a signal during a slow save is answered with one
# line; the save completes, the success is told, then the process ends as
# the signal asks.
for held in INT:2 TERM:15 HUP:1; do
    signal=${held%:*}
    (cd files && exec env ZVP_TEST_DRIVES=E:,save=1500 "$cmd" update --yes >../std.txt 2>../err.txt </dev/null) &
    pid=$!
    tries=0
    until grep -q "saving firmware" std.txt 2>/dev/null || [ $tries -ge 100 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    kill -s "$signal" $pid
    sleep 0.2
    kill -s "$signal" $pid
    wait $pid
    code=$?
    want=$((128 + ${held#*:}))
    [ "$code" -eq "$want" ] || fail "$signal held: exit code $code, not $want"
    [ "$(grep -c 'the firmware is being written; stopping once the drive has saved it' err.txt)" -eq 2 ] ||
        fail "$signal held: not one line for each: $(cat err.txt)"
    grep -qF "E: Firmware has been updated successfully." std.txt || fail "$signal held: no success: $(cat std.txt)"
done

echo "zvpupdate: $failures failed"
[ "$failures" -eq 0 ]
