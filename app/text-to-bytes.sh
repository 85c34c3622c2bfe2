#!/bin/sh
# Makes a text that the program carries compiled in, from a UTF-8 source:
# the lines of SOURCE joined by CR LF (no line break after the last),
# converted by iconv to CODEPAGE. Writes the bytes to BYTES and a header
# that defines them as `static const char NAME[]` (with a terminating zero)
# to HEADER:
#   text-to-bytes.sh SOURCE CODEPAGE NAME BYTES HEADER
set -eu
source=$1 codepage=$2 name=$3 bytes=$4 header=$5

LC_ALL=C awk 'NR > 1 { printf "\r\n" } { printf "%s", $0 }' "$source" |
    iconv -f UTF-8 -t "$codepage" >"$bytes.tmp"
mv "$bytes.tmp" "$bytes"

{
    echo "// Made by text-to-bytes.sh from $(basename "$source"), in code page $codepage."
    echo "#pragma once"
    echo
    echo "static const char $name[] ="
    od -An -v -tx1 "$bytes" | sed -e 's/ \([0-9a-f][0-9a-f]\)/\\x\1/g' -e 's/^/    "/' -e 's/$/"/'
    echo "    ;"
} >"$header.tmp"
mv "$header.tmp" "$header"
