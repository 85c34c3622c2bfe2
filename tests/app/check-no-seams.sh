#!/bin/sh
# The shipped program carries none of the test build's seams: no variable
# named ZVP_TEST_* appears in it, and nothing of the simulated drive (its
# class names, which the type information of its transport carries even in
# a stripped program), while the test build has both (so that this check
# can see them).
#   check-no-seams.sh SHIPPED_EXE TEST_BUILD_EXE
set -eu
shipped=$1 test_build=$2
status=0
for mark in ZVP_TEST_ CSimTransport CSimDrive; do
    grep -q "$mark" "$test_build" || { echo "no $mark in the test build: the check is blind"; exit 1; }
    if grep -q "$mark" "$shipped"; then
        echo "$shipped carries $mark:"
        grep -ao "${mark}[A-Za-z_]*" "$shipped" | sort -u
        status=1
    fi
done
[ $status -eq 0 ] && echo "$shipped has no test seam and no simulated drive"
exit $status
