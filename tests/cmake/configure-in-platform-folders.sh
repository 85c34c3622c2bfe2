#!/bin/sh
# Configures a clone of the tree into build folders whose own paths hold a
# platform folder's name, inside the tree (build/win) and outside it
# (.../posix, .../linux): the platform-line check judges sources by their place in the
# tree, so neither may fail.
#   configure-in-platform-folders.sh SOURCE_TREE WORK_FOLDER
set -eu
source=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
git clone -q "$source" "$work/clone"
status=0
for build in "$work/clone/build/win" "$work/posix" "$work/linux"; do
    if cmake -S "$work/clone" -B "$build" -G Ninja >"$work/configure.log" 2>&1; then
        echo "configured into $build"
    else
        echo "FAILED to configure into $build:"
        sed 's/^/    /' "$work/configure.log"
        status=1
    fi
done
rm -rf "$work"
exit $status
