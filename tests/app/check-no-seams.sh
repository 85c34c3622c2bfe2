#!/bin/sh
# The shipped program carries none of the test build's or the demonstration
# build's ways in: no variable named ZVP_TEST_* or ZVP_DEMO_* appears in it,
# nothing of the simulated drive (its class names, which the type
# information of its transport carries even in a stripped program), none of
# the demonstration's texts, and its import table holds no function that
# reads the environment. Each mark is also looked for in the build that
# must carry it, so that the check is never blind.
#   check-no-seams.sh OBJDUMP SHIPPED_EXE TEST_BUILD_EXE DEMO_BUILD_EXE
set -eu
objdump=$1 shipped=$2 test_build=$3 demo_build=$4
status=0

# mark_absent MARK BUILD...: MARK is in every BUILD and not in the shipped program.
mark_absent() {
    mark=$1
    shift
    for build in "$@"; do
        grep -q "$mark" "$build" || { echo "no \"$mark\" in $build: the check is blind"; exit 1; }
    done
    if grep -q "$mark" "$shipped"; then
        echo "$shipped carries \"$mark\":"
        grep -ao "${mark}[A-Za-z_ :]*" "$shipped" | sort -u
        status=1
    fi
}
mark_absent ZVP_TEST_ "$test_build"
mark_absent ZVP_DEMO_ "$demo_build"
mark_absent CSimTransport "$test_build" "$demo_build"
mark_absent CSimDrive "$test_build" "$demo_build"
mark_absent "simulated drive" "$demo_build"
mark_absent "Windows is not restarted" "$demo_build"

# The functions through which a program reads its environment.
environment_reads='^(GetEnvironmentVariable[AW]?|GetEnvironmentStrings[AW]?|getenv|_wgetenv|_getenv_s|_wgetenv_s|_dupenv_s)$'
imports() {
    "$objdump" -p "$1" | awk '/^\t[ 0-9a-f]+\t +[0-9]+ / {print $NF}' | grep -E "$environment_reads" || true
}
for build in "$test_build" "$demo_build"; do
    [ -n "$(imports "$build")" ] || { echo "$build reads no environment: the check is blind"; exit 1; }
done
found=$(imports "$shipped")
if [ -n "$found" ]; then
    echo "$shipped imports what reads the environment:" $found
    status=1
fi
[ $status -eq 0 ] && echo "$shipped has no test seam, no demonstration and no simulated drive, and reads no environment"
exit $status
