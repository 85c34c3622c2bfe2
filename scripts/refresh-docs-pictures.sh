#!/bin/sh
# Makes the README's pictures again: the robot walks the demonstration
# (scripts/demo.sh --walk, under Xvfb when there is no display) and four of
# the update walk's screenshots are copied into docs/, where they are kept
# with the sources; then the walk in each shipped language (demo.sh --walk
# --language TAG) gives the consent and main dialogs in that language,
# docs/consent-dialog-TAG.png and docs/main-dialog-ready-TAG.png. Needs
# ./scripts/build.sh first.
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

for language in de ja zh-TW; do
    ./scripts/demo.sh --walk --language "$language"
    shots=build/demo/$language/update/screenshots
    for pair in 01-agreement:consent-dialog 02-drive:main-dialog-ready; do
        from=$shots/${pair%%:*}.png to=docs/${pair#*:}-$language.png
        [ -f "$from" ] || { echo "refresh-docs-pictures.sh: $from is missing" >&2; exit 1; }
        cp "$from" "$to"
        echo "refresh-docs-pictures.sh: $to ($(wc -c <"$to") bytes, from $from)"
    done
done
