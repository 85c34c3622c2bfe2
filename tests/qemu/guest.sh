# Sourced by the scripts that run something in a QEMU guest (the qemu-drive
# harness, the host's root under chroot) against QEMU's own drive.
#
# run_in_guest DRIVE BUS MEDIUM PAYLOAD OUTPUT ERRORS: boots a guest with a
# KELM RX-318K-P at D.AB on BUS (QEMU's ATAPI CD reports its own identity)
# and MEDIUM, runs PAYLOAD there, its output in OUTPUT and the harness's in
# ERRORS, and prints the harness's timing line. When the run failed it shows
# both and ends the script: with the harness's own code for a time-out
# (124) or a harness failure (125), else with 1.
run_in_guest() {
    _status=0
    "$1/run.sh" --host-root --bus "$2" --medium "$3" \
        --vendor KELM --product RX-318K-P --revision D.AB --cmd "$4" >"$5" 2>"$6" || _status=$?
    tail -n 1 "$6"
    if [ $_status -ne 0 ]; then
        echo "the run in the guest ended with $_status:"
        cat "$5" "$6"
        [ $_status -ge 124 ] && exit $_status
        exit 1
    fi
}
