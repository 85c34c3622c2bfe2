# Shared by the scripts (sourced, not run): long steps run quietly, their
# output in a log under build/logs, with a line every 10 seconds that says
# what the step is at, and the end of the log shown when the step fails.

logs=build/logs

# fresh_log FILE: an empty log, its folder made.
fresh_log() {
    mkdir -p "$(dirname "$1")"
    : >"$1"
}

# run_logged [--as NAME] LOG COMMAND...: runs COMMAND with its output in LOG
# (appended) and its standard input empty. Returns COMMAND's exit status.
# With --as, each line it prints starts with NAME, for steps that run side
# by side.
run_logged() {
    _as=""
    if [ "$1" = "--as" ]; then
        _as="$2: "
        shift 2
    fi
    _log=$1
    shift
    mkdir -p "$(dirname "$_log")"
    touch "$_log"
    _start=$(date +%s)
    _ticker "$_log" "$$" "$_as" &
    _ticker_pid=$!
    _status=0
    "$@" >>"$_log" 2>&1 </dev/null || _status=$?
    kill "$_ticker_pid" 2>/dev/null || true
    wait "$_ticker_pid" 2>/dev/null || true
    _seconds=$(($(date +%s) - _start))
    if [ "$_status" -eq 0 ]; then
        echo "   ${_as}done in ${_seconds} s"
    else
        echo "   ${_as}FAILED after ${_seconds} s (exit status $_status); the end of $_log:"
        _show_failure "$_log"
    fi
    return "$_status"
}

# Every 10 seconds: the time so far and the log's last line, while the
# script that started it runs.
_ticker() {
    _waited=0
    while sleep 10; do
        kill -0 "$2" 2>/dev/null || exit 0
        _waited=$((_waited + 10))
        echo "   $3... ${_waited} s: $(tail -n 1 "$1" | tr -d '\r' | cut -c 1-110)"
    done
}

# What a failure left in the log: a build's first failed step and what
# follows it; else the whole log without the lines of tests that passed,
# its last 150 lines at most.
_show_failure() {
    _first=$(grep -n -m 1 -E '^FAILED:|^CMake Error' "$1" | cut -d: -f1)
    if [ -n "$_first" ]; then
        tail -n "+$_first" "$1" | head -n 80 | sed 's/^/   | /'
    else
        grep -v -E '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed ' "$1" | tail -n 150 | sed 's/^/   | /'
    fi
}
