#!/bin/sh
# Starts or stops what a Windows test run needs:
#   wine-session.sh start|stop PREFIX_DIR SESSION_DIR
# start: an Xvfb display when none is set, and a persistent wineserver with
# its stdio detached (a wineserver that inherits ctest's output pipe makes
# ctest wait for it; one per test costs seconds each).
# stop: ends both again. The display in use is kept in SESSION_DIR/display
# for wine-run.sh.
set -eu
action=$1 prefix=$2 session=$3
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case "$action" in
start)
    mkdir -p "$session"
    rm -f "$session/display" "$session/xvfb.pid"
    if [ -z "${DISPLAY:-}" ]; then
        # -displayfd lets Xvfb pick a free display number and report it.
        setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
            3>"$session/display.tmp" </dev/null >/dev/null 2>&1 &
        echo $! >"$session/xvfb.pid"
        i=0
        while [ ! -s "$session/display.tmp" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
        [ -s "$session/display.tmp" ] || { echo "wine-session: Xvfb did not start" >&2; exit 1; }
        echo ":$(cat "$session/display.tmp")" >"$session/display"
        rm -f "$session/display.tmp"
    else
        echo "$DISPLAY" >"$session/display"
    fi
    setsid wineserver -p </dev/null >/dev/null 2>&1 || true
    DISPLAY=$(cat "$session/display") wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -f "$session/xvfb.pid" ]; then
        kill "$(cat "$session/xvfb.pid")" 2>/dev/null || true
        rm -f "$session/xvfb.pid"
    fi
    rm -f "$session/display"
    ;;
*)
    echo "usage: wine-session.sh start|stop PREFIX SESSION" >&2
    exit 2
    ;;
esac
