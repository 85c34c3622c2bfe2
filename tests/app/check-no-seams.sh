#!/bin/sh
# The shipped program carries none of the test build's seams: no variable
# named ZVP_TEST_* appears in it, while the test build has them (so that
# this check can see one).
#   check-no-seams.sh SHIPPED_EXE TEST_BUILD_EXE
set -eu
shipped=$1 test_build=$2
grep -q ZVP_TEST_ "$test_build" || { echo "no seam in the test build: the check is blind"; exit 1; }
if grep -q ZVP_TEST_ "$shipped"; then
    echo "$shipped names a test seam:"
    grep -ao 'ZVP_TEST_[A-Z_]*' "$shipped" | sort -u
    exit 1
fi
echo "$shipped has no test seam"
