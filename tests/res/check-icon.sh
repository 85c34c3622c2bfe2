#!/bin/sh
# The program's icon file as ImageMagick reads it: two images, 32 x 32 and
# 16 x 16, 4 bits (16 colours), transparent corners and the arrow's green
# where Icon128.txt draws them.
#   check-icon.sh ICON
set -eu
icon=$1
got=$(identify -regard-warnings -format '%m %wx%h %z|' "$icon")
[ "$got" = "ICO 32x32 4|ICO 16x16 4|" ] || { echo "$icon: read as '$got'"; exit 1; }
for check in '0:0,0=srgba(0,0,0,0)' '0:24,18=srgba(0,255,0,1)' '0:16,2=srgba(255,255,255,1)' \
             '1:0,0=srgba(0,0,0,0)' '1:12,11=srgba(0,255,0,1)' '1:4,11=srgba(255,255,0,1)'; do
    frame=${check%%:*} rest=${check#*:}
    at=${rest%%=*} want=${rest#*=}
    got=$(identify -format "%[pixel:p{$at}]" "$icon[$frame]")
    [ "$got" = "$want" ] || { echo "$icon[$frame]: pixel $at is $got, expected $want"; exit 1; }
done
echo "$icon: 32x32 and 16x16 at 4 bits, pixels as drawn"
