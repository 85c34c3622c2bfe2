#!/bin/sh
# Makes the README's pictures again: the robot walks the demonstration
# (scripts/demo.sh --walk, under Xvfb when there is no display) and four of
# the update walk's screenshots are copied into docs/, where they are kept
# with the sources. Needs ./scripts/build.sh first.
#   scripts/refresh-docs-pictures.sh
set -eu
cd "$(dirname "$0")/.."
./scripts/demo.sh --walk
shots=build/demo/update/screenshots
mkdir -p docs
# screenshot of the walk   picture in docs/
for pair in 01-agreement:consent-dialog \
            02-drive:main-dialog-ready \
            05-progress:progress-window \
            06-success:success-box; do
    from=$shots/${pair%%:*}.png to=docs/${pair#*:}.png
    [ -f "$from" ] || { echo "refresh-docs-pictures.sh: $from is missing" >&2; exit 1; }
    cp "$from" "$to"
    echo "refresh-docs-pictures.sh: $to ($(wc -c <"$to") bytes, from $from)"
done
