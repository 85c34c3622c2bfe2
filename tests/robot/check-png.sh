#!/bin/sh
# Reads PNG files with ImageMagick, which rejects a bad CRC, a bad Adler-32
# or a broken deflate stream, and compares size and pixels:
#   check-png.sh FILE WIDTHxHEIGHT [X,Y=RRGGBB ...]
#   check-png.sh --raw FILE.png FILE.rgb      every pixel as the raw RGB bytes
#   check-png.sh --sample "RUNNER..." DIR    runs png_sample, checks its files
set -eu

check() {
    file=$1 size=$2
    shift 2
    [ -f "$file" ] || { echo "missing: $file"; return 1; }
    got=$(identify -regard-warnings -format '%m %wx%h' "$file" 2>&1) || { echo "$file: $got"; return 1; }
    [ "$got" = "PNG $size" ] || { echo "$file: read as '$got', expected 'PNG $size'"; return 1; }
    for pixel in "$@"; do
        at=${pixel%%=*} want=${pixel#*=}
        got=$(identify -format "%[hex:p{$at}]" "$file")
        [ "$got" = "$want" ] || { echo "$file: pixel $at is $got, expected $want"; return 1; }
    done
    echo "$file: PNG $size, pixels as expected"
}

# The decoded pixels, byte for byte the raw RGB file written beside it.
check_raw() {
    png=$1 raw=$2
    [ -f "$png" ] && [ -f "$raw" ] || { echo "missing: $png or $raw"; return 1; }
    convert -regard-warnings "$png" -depth 8 "rgb:$png.decoded" || { echo "$png: not read"; return 1; }
    if ! cmp -s "$png.decoded" "$raw"; then
        echo "$png: decodes to other pixels than $raw ($(wc -c <"$png.decoded") and $(wc -c <"$raw") bytes)"
        return 1
    fi
    echo "$png: $(wc -c <"$png") bytes, every pixel as in $raw ($(wc -c <"$raw") bytes)"
}

if [ "$1" = "--sample" ]; then
    runner=$2 dir=$3
    rm -rf "$dir" && mkdir -p "$dir"
    # shellcheck disable=SC2086
    $runner "$dir"
    check "$dir/small.png" 3x2 0,0=FF0000 1,0=00FF00 2,0=0000FF 0,1=FFFFFF 1,1=000000 2,1=808080
    check "$dir/large.png" 200x120 0,0=102030 100,60=102030 199,119=FEDCBA
    check "$dir/varied.png" 97x61
    check_raw "$dir/varied.png" "$dir/varied.rgb"
    # The reader must notice a changed byte of the image data (which starts
    # at 41, after the signature, IHDR and IDAT's length and type).
    cp "$dir/large.png" "$dir/changed.png"
    printf '\021' | dd of="$dir/changed.png" bs=1 seek=50 conv=notrunc 2>/dev/null
    if identify -regard-warnings "$dir/changed.png" >/dev/null 2>&1; then
        echo "$dir/changed.png: a changed byte went unnoticed"
        exit 1
    fi
elif [ "$1" = "--raw" ]; then
    check_raw "$2" "$3"
else
    check "$@"
fi
