#!/bin/sh
# Makes zvpupdate's Debian package into a fresh folder with cpack and checks
# it:
#   check-deb.sh CPACK BUILD_DIR VERSION PROGRAM STRIP MAN_PAGE
# Its fields name the package, VERSION, dpkg's architecture, the maintainer
# and the libraries the program needs; it holds exactly /usr/bin/zvpupdate
# (PROGRAM stripped, owned by root, executable), the man page (MAN_PAGE
# compressed, rendering without a warning and naming every command and
# option the program's --help names) and the copyright file; the program in
# it runs and prints VERSION.
set -u
[ $# -eq 6 ] || { echo "usage: $0 CPACK BUILD_DIR VERSION PROGRAM STRIP MAN_PAGE" >&2; exit 2; }
cpack=$1 build=$2 version=$3 program=$4 strip=$5 man=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() {
    echo "FAIL: $*"
    fail=1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    echo "cpack failed:"; cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/out/zvpupdate_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no zvpupdate_${version}_${arch}.deb made:"; ls -l "$work/out"; exit 1; }

# field NAME: the control field's value.
field() {
    dpkg-deb --field "$deb" "$1"
}
for pair in "Package=zvpupdate" "Version=$version" "Architecture=$arch" "Maintainer=ZvpUpdater team"; do
    value=$(field "${pair%%=*}")
    [ "$value" = "${pair#*=}" ] || bad "${pair%%=*} is \"$value\", not \"${pair#*=}\""
done
# Read from the program: the C and C++ runtimes, each with a version.
depends=$(field Depends)
for library in libc6 libstdc++6; do
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -Fq "$library (>= " ||
        bad "Depends \"$depends\" has no versioned $library"
done
# A summary line and a longer text below it.
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 2 ] && [ -n "$(printf '%s\n' "$description" | head -1)" ] ||
    bad "Description has no summary and text: \"$description\""

# Exactly the three files, each root's, with its mode; directories besides.
dpkg-deb --contents "$deb" >"$work/contents" || bad "dpkg-deb --contents failed"
grep -v '^d' "$work/contents" | awk '{ print $1, $2, $6 }' | sort >"$work/files"
cat >"$work/expected" <<LIST
-rw-r--r-- root/root ./usr/share/doc/zvpupdate/copyright
-rw-r--r-- root/root ./usr/share/man/man1/zvpupdate.1.gz
-rwxr-xr-x root/root ./usr/bin/zvpupdate
LIST
sort -o "$work/expected" "$work/expected"
cmp -s "$work/files" "$work/expected" || {
    bad "the package holds other files than the three:"
    diff "$work/expected" "$work/files"
}
grep '^d' "$work/contents" | grep -qv '^drwxr-xr-x root/root' && bad "a directory is not root's, mode 755"

dpkg-deb -x "$deb" "$work/root" || { echo "dpkg-deb -x failed"; exit 1; }
packaged="$work/root/usr/bin/zvpupdate"
# The built program, stripped: no symbols and no debug sections left.
"$strip" -o "$work/stripped" "$program" || bad "$strip could not strip $program"
cmp -s "$packaged" "$work/stripped" || bad "/usr/bin/zvpupdate is not $program stripped"
readelf -S "$packaged" | grep -Eq '\.symtab|\.debug_' && bad "/usr/bin/zvpupdate keeps symbols or debug sections"
said=$("$packaged" --version 2>&1)
[ "$said" = "zvpupdate $version" ] || bad "zvpupdate --version says \"$said\", not \"zvpupdate $version\""

# The man page: the page itself, compressed, rendering without a warning.
page="$work/root/usr/share/man/man1/zvpupdate.1.gz"
gzip -t "$page" || bad "the man page does not decompress"
gzip -dc "$page" | cmp -s - "$man" || bad "the man page is not $man"
gzip -dc "$page" | groff -man -Tutf8 -ww -z >"$work/warnings" 2>&1
[ ! -s "$work/warnings" ] || { bad "the man page renders with warnings:"; cat "$work/warnings"; }
# Its synopsis has every command that --help names, its text every option.
gzip -dc "$page" | groff -man -Tascii -P-cbou 2>/dev/null >"$work/page.txt"
"$packaged" --help >"$work/help" 2>&1
commands=$(sed -n 's/^\(usage:\)\{0,1\} *zvpupdate \([a-z][a-z]*\) .*/\2/p' "$work/help")
options=$(grep -o -- '--[a-z][a-z]*' "$work/help" | sort -u)
[ "$(echo $commands)" = "list check update" ] || bad "--help names the commands \"$(echo $commands)\""
[ -n "$options" ] || bad "no option read from --help"
for command in $commands; do
    grep -q "^ *zvpupdate $command " "$work/page.txt" || bad "the man page's synopsis has no $command"
done
for option in $options; do
    grep -q -- "$option" "$work/page.txt" || bad "the man page does not name $option"
done

grep -qxF "(C) 2026 ZvpUpdater team" "$work/root/usr/share/doc/zvpupdate/copyright" ||
    bad "the copyright file has no \"(C) 2026 ZvpUpdater team\" line"

[ $fail -eq 0 ] && echo "$(basename "$deb"), $(wc -c <"$deb") bytes: its fields, its three files, the program and its man page as built"
exit $fail
