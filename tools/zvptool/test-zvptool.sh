#!/bin/sh
# Runs zvptool through a table of cases in a fresh folder:
#   test-zvptool.sh TOOL [EXE]
# TOOL is the tool natively; for the Windows build TOOL is the Wine runner
# and EXE the tool. Files are named relative to the folder,
# which both kinds of path understand. ZVP_VERSION, when set, is the
# version --version must print. --json output is read with jq.
set -u
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 TOOL [EXE]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The tool's command: TOOL, or TOOL EXE for the Wine runner.
tool=$1
exe=${2-}

# run ARGS...: runs the tool; leaves its standard output in std.txt, its
# standard error in err.txt, both in out.txt (line ends made plain), and its
# exit code in $code.
run() {
    if [ -n "$exe" ]; then
        "$tool" "$exe" "$@" >std.raw 2>err.raw </dev/null
    else
        "$tool" "$@" >std.raw 2>err.raw </dev/null
    fi
    code=$?
    tr -d '\r' <std.raw >std.txt
    tr -d '\r' <err.raw >err.txt
    cat std.txt err.txt >out.txt
}

# run_limited BLOCKS ARGS...: run, with files limited to BLOCKS blocks of 512
# bytes, so a write past that fails part-way, for root too. The native tool
# must cope with the signal that the limit sends by itself; under Wine the
# signal would end Wine's own process, so it is ignored for the Windows tool.
run_limited() {
    (
        [ -z "$exe" ] || trap '' XFSZ
        ulimit -f "$1" || exit 99
        shift
        run "$@"
        exit $code
    )
    code=$?
}

# expect NAME CODE TEXT: the last run ended with CODE and printed TEXT.
expect() {
    name=$1 want=$2 text=$3
    [ "$code" -eq "$want" ] || fail "$name: exit code $code, expected $want"
    grep -F -q -- "$text" out.txt || { fail "$name: no \"$text\" in"; sed 's/^/    /' out.txt; }
}

# bytes FILE OFFSET COUNT: the bytes there in hex, one blank between.
bytes() {
    od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}

expect_bytes() {
    name=$1 got=$(bytes "$2" "$3" "$4") want=$5
    [ "$got" = "$want" ] || fail "$name: bytes at $3 are \"$got\", expected \"$want\""
}

# patch FILE OFFSET BYTES: overwrites bytes given as printf octal escapes.
patch() {
    printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

size_of() {
    wc -c <"$1" | tr -d ' '
}

# expect_stderr NAME TEXT: the last run printed TEXT on its standard error.
expect_stderr() {
    grep -F -q -- "$2" err.txt || { fail "$1: no \"$2\" on standard error"; sed 's/^/    /' err.txt; }
}

# expect_json NAME FILTER: the last run printed one JSON object on its
# standard output, for which the jq FILTER holds.
expect_json() {
    if ! command -v jq >/dev/null; then
        fail "$1: jq is not installed"
    elif ! jq -e "$2" std.txt >/dev/null 2>jq.txt; then
        fail "$1: not true of the JSON: $2"
        sed 's/^/    /' std.txt jq.txt
    fi
}

# same_files NAME A B: the two files hold the same bytes.
same_files() {
    cmp -s "$2" "$3" || fail "$1: $2 and $3 differ"
}

# same_listing NAME FOLDER BEFORE: the folder holds the files listed in BEFORE, no more.
same_listing() {
    ls -A "$2" >listing.now
    cmp -s "$3" listing.now || { fail "$1: $2 changed:"; diff "$3" listing.now | sed 's/^/    /'; }
}

# --- make writes the file the format describes ---
printf '\001\002\003\004\005\006\007\010\011\012' >data10
run make --vendor KELM --product RX-318K-P --revision DAD --block-size 4 data10 good.zvp
expect "make" 0 "wrote good.zvp: 138 bytes, 10 data bytes in 2 blocks of 4, checksum 0x1E19"
expect_bytes "header length" good.zvp 0 2 "7e 00"
expect_bytes "data size" good.zvp 2 4 "0a 00 00 00"
expect_bytes "block size" good.zvp 6 4 "04 00 00 00"
expect_bytes "unused 10, 11" good.zvp 10 2 "00 00"
expect_bytes "vendor" good.zvp 12 8 "4b 45 4c 4d 00 00 00 00"
expect_bytes "product" good.zvp 20 16 "52 58 2d 33 31 38 4b 2d 50 00 00 00 00 00 00 00"
# D A D and three zeros, each less the bias 0x5A, modulo 256.
expect_bytes "revision" good.zvp 36 8 "00 00 ea e7 ea a6 a6 a6"
expect_bytes "unused 44 to 55" good.zvp 44 12 "00 00 00 00 00 00 00 00 00 00 00 00"
expect_bytes "checksum" good.zvp 56 2 "19 1e"
expect_bytes "flags and the rest of the head" good.zvp 58 4 "00 00 00 00"
expect_bytes "data" good.zvp 128 10 "01 02 03 04 05 06 07 08 09 0a"
[ "$(size_of good.zvp)" = 138 ] || fail "size of good.zvp is $(size_of good.zvp)"

# --- info accepts it, with every field ---
run info good.zvp
expect "info: accepted" 0 "verdict:            accepted"
expect "info: W" 0 "header length W:    126 (data at offset 128)"
expect "info: D" 0 "data size D:        10"
expect "info: B" 0 "block size B:       4"
expect "info: vendor" 0 'vendor:             "KELM"'
expect "info: product" 0 'product:            "RX-318K-P"'
expect "info: revision" 0 'revision:           "DAD"'
expect "info: stored" 0 "checksum stored:    0x1E19"
expect "info: computed" 0 "checksum computed:  0x1E19"
expect "info: blocks" 0 "download:           2 blocks of 4 bytes; 2 data bytes left out"

# --- odd data gets the byte its checksum needs; blanks stay in the texts ---
printf '\001\002\003' >data3
run make --block-size 1 --revision DADXYZ --vendor 'KELM    ' --product 'RX-318K-P' data3 odd.zvp
expect "make odd" 0 "wrote odd.zvp: 132 bytes, 3 data bytes in 3 blocks of 1, checksum 0x0204"
run info odd.zvp
expect "info odd" 0 "accepted"
expect "info blank-padded vendor" 0 'vendor:             "KELM    "'
expect "info six-character revision" 0 'revision:           "DADXYZ"'

# --- info rejects, saying why with the numbers ---
cp good.zvp past-end.zvp
patch past-end.zvp 2 '\000\020\000\000'
run info past-end.zvp
expect "data past the end" 1 "rejected: header claims 4096 data bytes at offset 128 but the file holds 138"
expect "data past the end: no sum" 1 "checksum computed:  none"

cp good.zvp bad-sum.zvp
patch bad-sum.zvp 56 '\031\037'
run info bad-sum.zvp
expect "wrong checksum" 1 "rejected: the header's checksum is 0x1F19 but the data sums to 0x1E19"

cp good.zvp block-0.zvp
patch block-0.zvp 6 '\000\000\000\000'
run info block-0.zvp
expect "block size 0" 1 "block size of 0"
expect "block size 0: nothing sent" 1 "0 blocks of 0 bytes; 10 data bytes left out"

cp good.zvp data-0.zvp
patch data-0.zvp 2 '\000\000\000\000'
run info data-0.zvp
expect "data size 0" 1 "rejected: header claims 0 data bytes"

cp good.zvp data-2g.zvp
patch data-2g.zvp 2 '\000\000\000\200'
run info data-2g.zvp
expect "data size 2^31" 1 "header claims 2147483648 data bytes"

# --- the shapes a download cannot send whole or sensibly: just inside and
# just outside each limit ---
cp good.zvp one-block.zvp
patch one-block.zvp 6 '\012\000\000\000'
run info one-block.zvp
expect "data exactly one block" 0 "1 blocks of 10 bytes; 0 data bytes left out"
expect "data exactly one block: accepted" 0 "verdict:            accepted"

cp good.zvp no-block.zvp
patch no-block.zvp 6 '\013\000\000\000'
run info no-block.zvp
expect "data one byte short of a block" 1 "rejected: header claims 10 data bytes, fewer than one block of 11"

cp good.zvp block-25-bits.zvp
patch block-25-bits.zvp 6 '\000\000\000\001'
run info block-25-bits.zvp
expect "block size 0x1000000" 1 "rejected: header claims a block size of 16777216, more than the 16777215 bytes"

head -c 16777215 /dev/zero >data16m
run make --vendor KELM --product RX-318K-P --revision DAD --block-size 16777215 data16m big.zvp
expect "make block size 0xFFFFFF" 0 "16777215 data bytes in 1 blocks of 16777215"
run info big.zvp
expect "block size 0xFFFFFF" 0 "verdict:            accepted"
rm -f data16m big.zvp

cp good.zvp header-127.zvp
patch header-127.zvp 0 '\175\000'
run info header-127.zvp
expect "header block of 127 bytes" 1 "rejected: header length 125 makes a header block of 127 bytes, fewer than the 128"

head -c 131 odd.zvp >odd-cut.zvp
run info odd-cut.zvp
expect "odd data at the end" 1 "header claims 3 data bytes at offset 128, an odd count"

head -c 100 good.zvp >short.zvp
run info short.zvp
expect "short file" 1 "rejected: the file holds 100 bytes, fewer than the 128 of a ZVP header"

run info missing.zvp
expect "missing file" 3 "verdict:            unreadable: missing.zvp: no such file"

# --- make refuses what would not be a usable file, and writes nothing ---
run make --vendor KELMKELMK --product P --revision R --block-size 4 data10 long.zvp
expect "vendor too long" 1 "vendor must hold 1 to 8 bytes"
[ ! -e long.zvp ] || fail "a refused make wrote long.zvp"
run make --vendor V --product P --revision DADDADD --block-size 4 data10 long.zvp
expect "revision too long" 1 "revision must hold 1 to 6 bytes"
: >empty
run make --vendor V --product P --revision R --block-size 4 empty empty.zvp
expect "empty data" 1 "the data must hold 1 to"
[ ! -e empty.zvp ] || fail "a refused make wrote empty.zvp"
run make --vendor V --product P --revision R --block-size 0 data10 zero.zvp
expect "block size 0" 1 "the block size must be 1 to"
run make --vendor V --product P --revision R --block-size 16777216 data10 huge-block.zvp
expect "block size past 24 bits" 1 "the block size must be 1 to 16777215; it is 16777216"
run make --vendor V --product P --revision R --block-size 11 data10 made-no-block.zvp
expect "data smaller than a block" 1 "the updater would refuse the file: header claims 10 data bytes, fewer than one block of 11"
[ ! -e made-no-block.zvp ] || fail "a refused make wrote made-no-block.zvp"
run make --vendor V --product P --revision R --block-size 4k data10 junk.zvp
expect "block size not a number" 2 "block size 4k is not a number"
run make --vendor V --product P --revision R --block-size 4294967296 data10 junk.zvp
expect "block size over 32 bits" 2 "is not a number of 32 bits"
run make --vendor V --product P --block-size 4 data10 junk.zvp
expect "missing option" 2 "make needs --vendor, --product, --revision and --block-size"
run make --vendor V --product P --revision R --block-size 4 data10
expect "missing OUT" 2 "make needs a DATA file and an OUT file"
run make --vendor V --product P --revision R --block-size 4 missing-data out.zvp
expect "missing DATA" 3 "cannot read missing-data: no such file"
run frobnicate
expect "unknown command" 2 "unknown command frobnicate"

# --- info names the entries of the program that accept the header ---
run info good.zvp
expect "entry 1" 0 'entry 1:            updates drive "KELM" "RX-318K-P" from revision "D.A?" to "DAD"; download flags 7=0 6=1; looks for "RX-318K-P_DAD.ZVP"'
expect "entry 2" 0 'entry 2:            updates drive "KELM" "RX-318K-P" from revision "0.9A" to "DAD"'
expect "name the program looks for" 0 'note:               the program looks for this file as "RX-318K-P_DAD.ZVP" in its folder'
tail -n 1 out.txt | grep -q '^verdict:' || fail "the verdict is not the last line"
cp good.zvp rx-318k-p_dad.zvp
run info rx-318k-p_dad.zvp
grep -q '^note:' out.txt && fail "a file under the name the program looks for (in any case) got the name note"
# make writes a file whose header no entry accepts, warning on standard
# error: it may be meant for another build of the program.
run make --vendor OTHER --product RX-318K-P --revision DAD --block-size 2 data10 other.zvp
expect "make unknown header" 0 "wrote other.zvp: 138 bytes"
expect_stderr "make unknown header" 'zvptool: warning: no entry of this program accepts this header (vendor "OTHER", product "RX-318K-P", revision "DAD"): this program would refuse other.zvp, written all the same'
grep -q warning std.txt && fail "make unknown header: the warning went to standard output"
[ "$(size_of other.zvp)" = 138 ] || fail "make unknown header: other.zvp holds $(size_of other.zvp) bytes"
run info other.zvp
expect "unknown header" 1 "verdict:            rejected: no entry of this program accepts this header"
expect "unknown header: no entry" 1 "entry:              no entry of this program accepts this header"
run make --vendor KELM --product RX-318K-P --revision DAE --block-size 2 data10 other-revision.zvp
expect "make other new revision" 0 "wrote other-revision.zvp"
expect_stderr "make other new revision" 'no entry of this program accepts this header (vendor "KELM", product "RX-318K-P", revision "DAE")'
run info other-revision.zvp
expect "other new revision" 1 "rejected: no entry of this program accepts this header"

# --- --json: one object with the same judgement, for each outcome ---
run info --json good.zvp
expect_json "json accepted" '.verdict == "accepted" and .exitCode == 0 and .reason == "" and .file == "good.zvp"'
expect_json "json header" '.header.headerLength == 126 and .header.dataOffset == 128 and .header.dataSize == 10
    and .header.blockSize == 4 and .header.vendor == "KELM" and .header.product == "RX-318K-P"
    and .header.revision == "DAD" and .header.checksumStored == 7705 and .header.checksumComputed == 7705
    and .header.checksumStoredHex == "0x1E19" and .header.checksumComputedHex == "0x1E19"'
expect_json "json entries" '[.entries[] | [.row, .driveVendor, .driveProduct, .driveRevision, .newRevision,
    .downloadFlag7, .downloadFlag6, .fileName, .fileNameMatches]]
    == [[1, "KELM", "RX-318K-P", "D.A?", "DAD", 0, 1, "RX-318K-P_DAD.ZVP", false],
        [2, "KELM", "RX-318K-P", "0.9A", "DAD", 0, 1, "RX-318K-P_DAD.ZVP", false]]'
expect_json "json download" '.download == {"headerBlockLength": 128, "blocks": 2, "blockSize": 4, "bytesLeftOut": 2}'
[ "$code" -eq 0 ] || fail "json accepted: exit code $code"
run info --json bad-sum.zvp
expect_json "json rejected" '.verdict == "rejected" and .exitCode == 1 and .header.checksumComputed == 7705
    and .header.checksumStoredHex == "0x1F19" and .header.checksumComputedHex == "0x1E19"
    and (.reason | startswith("the header'"'"'s checksum is 0x1F19"))'
[ "$code" -eq 1 ] || fail "json rejected: exit code $code"
run info --json other.zvp
expect_json "json unknown header" '.verdict == "rejected" and .entries == []
    and .reason == "no entry of this program accepts this header"'
run info --json past-end.zvp
expect_json "json no computed checksum" '.header.checksumComputed == null and .header.checksumComputedHex == null
    and .header.checksumStoredHex == "0x1E19"'
# The hex texts are what the text report prints.
run info odd.zvp
text_sum=$(sed -n 's/^checksum stored: *//p' std.txt)
run info --json odd.zvp
expect_json "json hex as the text shows it" ".header.checksumStoredHex == \"$text_sum\" and .header.checksumStoredHex == \"0x0204\""
run info --json short.zvp
expect_json "json short file" '.verdict == "rejected" and .header == null and .download == null
    and (.reason | startswith("the file holds 100 bytes"))'
run info --json missing.zvp
expect_json "json unreadable" '.verdict == "unreadable" and .exitCode == 3 and .header == null
    and .reason == "missing.zvp: no such file"'
[ "$code" -eq 3 ] || fail "json unreadable: exit code $code"
# Header bytes that are not UTF-8 still make valid JSON.
cp good.zvp latin1.zvp
patch latin1.zvp 12 '\351\042\134\001'
run info --json latin1.zvp
expect_json "json escapes header bytes" '.header.vendor == "\u00e9\"\\\u0001"'

# --- each exit code: 0 accepted, 1 rejected, 2 usage, 3 unreadable ---
run --version
expect "version" 0 "zvptool ${ZVP_VERSION:-}"
run --help
expect "help" 0 "usage: zvptool info [--json] FILE"
expect "help: exit codes" 0 "3  a file could not be read (missing, a folder, locked)"
run
expect "no command" 2 "usage: zvptool info"
run info
expect "info without FILE" 2 "info needs exactly one FILE"
run info --yaml good.zvp
expect "unknown info option" 2 "unknown option --yaml"
mkdir folder
run info folder
expect "a folder" 3 "verdict:            unreadable: folder: it is a folder"
run make --vendor V --product P --revision R --block-size 4 folder out.zvp
expect "DATA a folder" 3 "cannot read folder: it is a folder"
if [ -n "$exe" ]; then
    # Locked: cmd holds the file open for writing, as the tool's standard
    # error, while the tool runs; the tool reads it as the program does.
    cp good.zvp locked.zvp
    "$tool" cmd /c "$("$tool" winepath -w "$exe" 2>/dev/null) info locked.zvp 2>>locked.zvp" >std.raw </dev/null
    code=$?
    tr -d '\r' <std.raw >out.txt
    expect "locked file" 3 "verdict:            unreadable: locked.zvp: it is locked"
fi

# --- make never destroys data ---
# The tool writes into w/, whose listing shows any file left behind.
mkdir w
cp data10 w/data10
cp good.zvp w/old.zvp
cp good.zvp keep.zvp
ln w/data10 w/hard-link || fail "cannot make a hard link"
ln -s data10 w/soft-link || fail "cannot make a symbolic link"
ls -A w >listing.before
for out in w/data10 w/./data10 w/hard-link w/soft-link; do
    run make --force --vendor KELM --product RX-318K-P --revision DAD --block-size 2 w/data10 $out
    expect "same file as $out" 1 "refused: $out is the DATA file w/data10 itself"
done
if [ -n "$exe" ]; then
    # Windows finds files without regard to case.
    run make --force --vendor KELM --product RX-318K-P --revision DAD --block-size 2 w/data10 w/DATA10
    expect "same file in other case" 1 "refused: w/DATA10 is the DATA file w/data10 itself"
fi
same_files "DATA kept" w/data10 data10
run make --vendor KELM --product RX-318K-P --revision DAD --block-size 5 data10 w/old.zvp
expect "existing OUT" 1 "refused: w/old.zvp exists; give --force to replace it"
same_files "existing OUT kept" w/old.zvp keep.zvp
run make --force --vendor KELM --product RX-318K-P --revision DAD --block-size 5 data10 w
expect "OUT a folder" 1 "refused: w is a folder"
same_listing "refusals" w listing.before

# A write that fails part-way (past the file size limit) leaves the old file
# and no temporary file; so does one that would have made a new file.
head -c 8192 /dev/zero >big
run_limited 4 make --force --vendor KELM --product RX-318K-P --revision DAD --block-size 8 big w/old.zvp
expect "interrupted write over OUT" 1 "cannot write w/old.zvp:"
expect "interrupted write: OUT kept" 1 "it was left as it was"
same_files "interrupted write: old OUT intact" w/old.zvp keep.zvp
same_listing "interrupted write over OUT" w listing.before
run_limited 4 make --vendor KELM --product RX-318K-P --revision DAD --block-size 8 big w/new.zvp
expect "interrupted write of a new OUT" 1 "cannot write w/new.zvp:"
same_listing "interrupted write of a new OUT" w listing.before

run make --force --vendor KELM --product RX-318K-P --revision DAD --block-size 2 data10 w/old.zvp
expect "replaced with --force" 0 "wrote w/old.zvp: 138 bytes, 10 data bytes in 5 blocks of 2"
expect_bytes "replaced: new block size" w/old.zvp 6 4 "02 00 00 00"
[ ! -s err.txt ] || fail "whole blocks: something on standard error: $(cat err.txt)"
same_listing "replaced with --force" w listing.before

# --- the tail warning: on standard error, the file still written ---
run make --vendor KELM --product RX-318K-P --revision DAD --block-size 4 data10 tail.zvp
expect "tail warning" 0 "wrote tail.zvp"
expect_stderr "tail warning" "zvptool: warning: 10 data bytes are not a whole number of 4-byte blocks: the drive will never receive the last 2 bytes"
grep -q warning std.txt && fail "tail warning: the warning went to standard output"

if [ $failures -ne 0 ]; then
    echo "$failures zvptool case(s) failed"
    exit 1
fi
echo "all zvptool cases passed"
