#!/bin/sh
# Runs a command in a Wine session of its own, so that tests run side by side:
#   wine-session.sh PREFIX COMMAND [ARGS...]
# The session is a copy of PREFIX (made by make-wineprefix.sh: its drive
# letters and settings), an Xvfb display and a wineserver of that copy. COMMAND
# runs with WINEPREFIX, DISPLAY and ZVP_WINE_SESSION (the session's folder)
# set; wine-run.sh runs Windows programs in it. Ends with COMMAND's exit
# status, after ending the wineserver, every Wine process and the display and
# removing the copy, on every way out.
#
# The wineserver is started first with its stdio detached, then the
# session's services by one program: whatever inherits ctest's output pipe
# makes ctest wait for it. It persists only for a few seconds without a
# program of the session, so that one left by a killed session ends itself.
set -u
if [ $# -lt 2 ]; then
    echo "usage: wine-session.sh PREFIX COMMAND [ARGS...]" >&2
    exit 2
fi
if [ ! -f "$1/.zvp-ready" ]; then
    echo "wine-session: no finished Wine prefix in $1" >&2
    exit 1
fi
template=$(cd "$1" && pwd)  # Wine takes only an absolute WINEPREFIX
shift
sessions=$(dirname "$template")/sessions
mkdir -p "$sessions"

# Folders of sessions whose shell was killed.
for old in "$sessions"/*; do
    [ -f "$old/owner" ] || continue
    kill -0 "$(cat "$old/owner")" 2>/dev/null || rm -rf "$old"
done

session=$(mktemp -d "$sessions/XXXXXX") || exit 1
echo $$ >"$session/owner"
xvfb=""
server=""

stop() {
    if [ -n "$server" ]; then
        wineserver -k </dev/null >/dev/null 2>&1
        wineserver -w </dev/null >/dev/null 2>&1
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$session"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "wine-session: $1" >&2
    exit 1
}

# The display: Xvfb picks a free number and writes it once it accepts clients.
mkfifo "$session/displayfd" || fail "no fifo in $session"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$session/displayfd" </dev/null >/dev/null 2>&1 &
xvfb=$!
# The copy: a file of its own for every file that Wine writes (the registry
# files, which wineserver rewrites in place; win.ini; the users' folders)
# and hard links for the programs and libraries of C:\windows\system32 and
# winsxs, 570 of the prefix's 590 MB, which Wine only reads: it writes them
# only when it updates a prefix to a new Wine, which the copy's
# .update-timestamp turns off.
mkdir "$session/prefix" &&
    tar -C "$template" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/winsxs \
        -cf - . | tar -C "$session/prefix" -xf - &&
    cp -al "$template/drive_c/windows/system32" "$template/drive_c/windows/winsxs" \
        "$session/prefix/drive_c/windows/" &&
    echo disable >"$session/prefix/.update-timestamp" ||
    fail "could not copy $template"
number=$(timeout 30 head -n 1 "$session/displayfd")
[ -n "$number" ] || fail "Xvfb did not start"

export WINEPREFIX="$session/prefix" WINEARCH=win32 DISPLAY=":$number" ZVP_WINE_SESSION="$session"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
server=started
wineserver -p5 </dev/null >/dev/null 2>&1 || fail "wineserver did not start"
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || fail "Wine did not start in $WINEPREFIX"

status=0
"$@" || status=$?
exit $status
