#!/bin/sh
# The shipped zvpupdate carries none of its test flavour's ways in: no
# variable named ZVP_TEST_*, nothing of the simulated drive (its class
# names, which the type information carries), and it imports nothing that
# reads the environment. Each mark is looked for in the test flavour too, so
# that the check is never blind. With OBJDUMP, the programs are Windows
# programs, whose imports it reads.
#   check-no-seams.sh SHIPPED TEST_FLAVOUR [OBJDUMP]
set -eu
shipped=$1 test_build=$2 objdump=${3:-}
status=0
for mark in ZVP_TEST_ CSimTransport CSimDrive; do
    grep -q "$mark" "$test_build" || { echo "no \"$mark\" in $test_build: the check is blind"; exit 1; }
    if grep -q "$mark" "$shipped"; then
        echo "$shipped carries \"$mark\""
        status=1
    fi
done
# reads_environment PROGRAM: whether PROGRAM imports what reads the environment.
reads_environment() {
    if [ -n "$objdump" ]; then
        "$objdump" -p "$1" | awk '/^\t[ 0-9a-f]+\t +[0-9]+ / {print $NF}' |
            grep -Eq '^(GetEnvironmentVariable[AW]?|GetEnvironmentStrings[AW]?|_?w?getenv(_s)?|_dupenv_s)$'
    else
        nm -D "$1" | grep -Eq 'U (getenv|secure_getenv)\b'
    fi
}
reads_environment "$test_build" || { echo "$test_build reads no environment: the check is blind"; exit 1; }
if reads_environment "$shipped"; then
    echo "$shipped imports what reads the environment"
    status=1
fi
[ $status -eq 0 ] && echo "$shipped has no test seam and no simulated drive, and reads no environment"
exit $status
