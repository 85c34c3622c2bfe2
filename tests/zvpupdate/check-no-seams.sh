#!/bin/sh
# The shipped zvpupdate carries none of its test flavour's ways in: no
# variable named ZVP_TEST_*, nothing of the simulated drive (its class
# names, which the type information carries), and it imports nothing that
# reads the environment. Each mark is looked for in the test flavour too, so
# that the check is never blind.
#   check-no-seams.sh SHIPPED TEST_FLAVOUR
set -eu
shipped=$1 test_build=$2
status=0
for mark in ZVP_TEST_ CSimTransport CSimDrive; do
    grep -q "$mark" "$test_build" || { echo "no \"$mark\" in $test_build: the check is blind"; exit 1; }
    if grep -q "$mark" "$shipped"; then
        echo "$shipped carries \"$mark\""
        status=1
    fi
done
reads='getenv|secure_getenv'
nm -D "$test_build" | grep -Eq "U ($reads)\b" || { echo "$test_build reads no environment: the check is blind"; exit 1; }
if nm -D "$shipped" | grep -Eq "U ($reads)\b"; then
    echo "$shipped imports what reads the environment"
    status=1
fi
[ $status -eq 0 ] && echo "$shipped has no test seam and no simulated drive, and reads no environment"
exit $status
