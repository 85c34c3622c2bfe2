#!/bin/sh
# Makes the release ZIP into a fresh folder with cpack and checks it:
#   check-release-zip.sh BUILD_DIR PROGRAM README PACKAGE_NAME
# It must hold exactly PACKAGE_NAME/ZvpUpdater.exe and PACKAGE_NAME/README.txt,
# the program byte for byte the shipped one and the readme as configured,
# with CR LF line ends.
set -u
build=$1 program=$2 readme=$3 name=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    echo "cpack failed:"; cat "$work/cpack.log"; exit 1; }
zip="$work/out/$name.zip"
[ -f "$zip" ] || { echo "no $name.zip made:"; ls -l "$work/out"; exit 1; }

# Folder entries, if any, are not files.
(cd "$work" && cmake -E tar tf "$zip") | grep -v '/$' | sort >"$work/list"
printf '%s\n' "$name/README.txt" "$name/ZvpUpdater.exe" | sort >"$work/expected"
if ! cmp -s "$work/list" "$work/expected"; then
    echo "the ZIP holds:"; cat "$work/list"; echo "but it should hold:"; cat "$work/expected"; fail=1
fi

mkdir "$work/x"
(cd "$work/x" && cmake -E tar xf "$zip")
cmp -s "$work/x/$name/ZvpUpdater.exe" "$program" || { echo "the ZIP's program is not $program"; fail=1; }
cmp -s "$work/x/$name/README.txt" "$readme" || { echo "the ZIP's readme is not $readme"; fail=1; }
lines=$(wc -l <"$work/x/$name/README.txt")
crlf=$(tr -cd '\r' <"$work/x/$name/README.txt" | wc -c)
[ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || { echo "the readme's $lines lines do not all end in CR LF ($crlf do)"; fail=1; }
grep -q "administrator" "$work/x/$name/README.txt" || { echo "the readme does not say to run as administrator"; fail=1; }
grep -q "Windows 2000" "$work/x/$name/README.txt" || { echo "the readme does not name Windows 2000"; fail=1; }
[ $fail -eq 0 ] && echo "$name.zip: ZvpUpdater.exe (the shipped program) and README.txt"
exit $fail
