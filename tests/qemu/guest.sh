# Sourced by the scripts that run something in a QEMU guest (the qemu-drive
# harness, the host's root under chroot) against QEMU's own drive.

# The bound of one guest's run: far past its usual 5 to 40 s, so that a
# machine busy with the other test sets does not fail it, and within the
# ctest entries' 300 s.
guest_seconds=240

# run_in_guest DRIVE BUS MEDIUM PAYLOAD OUTPUT ERRORS: boots a guest with a
# KELM RX-318K-P at D.AB on BUS (QEMU's ATAPI CD reports its own identity)
# and MEDIUM, runs PAYLOAD there, its output in OUTPUT and the harness's in
# ERRORS, and prints the harness's timing line. When the run failed it shows
# both and ends the script: with the harness's own code for a time-out
# (124) or a harness failure (125), else with 1.
run_in_guest() {
    _status=0
    harness "$5" "$6" "$1/run.sh" --host-root --timeout "$guest_seconds" --bus "$2" --medium "$3" \
        --vendor KELM --product RX-318K-P --revision D.AB --cmd "$4" || _status=$?
    tail -n 1 "$6"
    if [ $_status -ne 0 ]; then
        echo "the run in the guest ended with $_status:"
        cat "$5" "$6"
        [ $_status -ge 124 ] && exit $_status
        exit 1
    fi
}

# harness OUTPUT ERRORS COMMAND...: runs the harness's run.sh, or a script
# of it that runs it, with its output in OUTPUT and its errors in ERRORS (one
# file when they are the same). run.sh pads the guest's initramfs through a
# pipe whose reader may be gone before the writer writes, and then ends with
# 141 (SIGPIPE) before any guest boots; such a run is started again, three
# times in all. Returns COMMAND's exit status.
harness() {
    _out=$1 _err=$2 _try=1
    shift 2
    while :; do
        _code=0
        if [ "$_out" = "$_err" ]; then
            "$@" >"$_out" 2>&1 || _code=$?
        else
            "$@" >"$_out" 2>"$_err" || _code=$?
        fi
        if [ $_code -ne 141 ] || [ $_try -ge 3 ] || grep -q 'boot to payload' "$_out" "$_err"; then
            return $_code
        fi
        echo "the harness ended with SIGPIPE before the guest booted: once more"
        _try=$((_try + 1))
    done
}
