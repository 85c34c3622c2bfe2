#!/bin/sh
# The shipped program is stripped, and its debug file beside it still turns
# an address of the program into a source line:
#   check-stripped.sh BINUTILS_PREFIX EXE
# EXE holds no debug section and no symbol, and a debug link naming
# EXE.debug; that file holds the DWARF sections and the symbols; and
# addr2line given EXE alone (it follows the link, and checks the link's CRC)
# names the source line of WinMain's address, which only the debug file
# knows.
set -u
tools=$1 exe=$2
debug=$exe.debug
fail=0

sections=$("${tools}objdump" -h "$exe" | awk '$1 ~ /^[0-9]+$/ {print $2}')
[ -n "$sections" ] || { echo "no sections read from $exe: the dump was not understood"; exit 1; }
if echo "$sections" | grep -q '^\.debug_'; then
    echo "$exe carries debug sections:" $(echo "$sections" | grep '^\.debug_'); fail=1
fi
if [ -n "$("${tools}nm" "$exe" 2>/dev/null)" ]; then
    echo "$exe carries symbols"; fail=1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link=
if "${tools}objcopy" --dump-section .gnu_debuglink="$work/link" "$exe" "$work/copy" 2>/dev/null &&
    [ -f "$work/link" ]; then
    link=$(tr '\0' '\n' <"$work/link" | head -n 1)
fi
[ "$link" = "$(basename "$debug")" ] || {
    echo "$exe has no debug link to $(basename "$debug") (found \"$link\")"; fail=1; }

[ -f "$debug" ] || { echo "no debug file $debug"; exit 1; }
for section in .debug_info .debug_line; do
    "${tools}objdump" -h "$debug" | grep -q " $section " || { echo "$debug has no $section"; fail=1; }
done
address=$("${tools}nm" "$debug" | awk '$3 == "_WinMain@16" {print $1}')
[ -n "$address" ] || { echo "$debug has no symbol _WinMain@16"; exit 1; }
line=$("${tools}addr2line" -e "$exe" "0x$address")
case $line in
    */framework/win/AppMain.cpp:[0-9]*) ;;
    *) echo "addr2line -e $exe 0x$address gave \"$line\", not a line of framework/win/AppMain.cpp"; fail=1 ;;
esac
[ $fail -eq 0 ] && echo "$exe: stripped ($(wc -c <"$exe") bytes); 0x$address is $line through $(basename "$debug")"
exit $fail
