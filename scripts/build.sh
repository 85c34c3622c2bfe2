#!/bin/sh
# Builds what a user needs: the Windows program with the private Wine prefix
# that scripts/run.sh runs it in, its release package, the demonstration
# build with the robot that walks it, zvpupdate, the update from a terminal
# (natively for Linux, with its Debian package, and zvpupdate.exe), and the
# native zvptool that makes and checks firmware files; then runs the
# demonstration (scripts/demo.sh). The tests are built by scripts/test.sh,
# the benchmarks by scripts/bench.sh.
# Logs go to build/logs/.
#   scripts/build.sh
set -eu
cd "$(dirname "$0")/.."
. scripts/lib.sh

echo "== windows: ZvpUpdater.exe, the demonstration and the Wine prefix (log $logs/build-windows.log)"
fresh_log "$logs/build-windows.log"
run_logged "$logs/build-windows.log" sh -c \
    'cmake --preset windows &&
     cmake --build --preset windows --target ZvpUpdater zvp_language_modules ZvpUpdaterDemo zvp_demo_walk_win zvpupdate wineprefix'
echo "== windows: the release package (log $logs/package.log)"
fresh_log "$logs/package.log"
run_logged "$logs/package.log" cpack --config build/windows/CPackConfig.cmake
# Whether the release is signed (packaging/sign-release.cmake says).
sed -n 's/^-- release: /   release: /p' "$logs/package.log"
echo "== native: zvptool and zvpupdate (log $logs/build-native.log)"
fresh_log "$logs/build-native.log"
run_logged "$logs/build-native.log" sh -c \
    'cmake --preset native && cmake --build --preset native --target zvptool zvpupdate zvpupdate_man'
echo "== native: the Debian package of zvpupdate (log $logs/package-deb.log)"
fresh_log "$logs/package-deb.log"
run_logged "$logs/package-deb.log" cpack -G DEB --config build/native/CPackConfig.cmake

echo
echo "Built:"
echo "  build/windows/app/ZvpUpdater.exe       the program (32-bit Windows): the agreement, then the drive list and Update"
echo "                                         scripts/run.sh runs it under Wine, where no drive answers pass-through"
echo "  build/windows/res/ZvpUpdater_*.DLL      its German, Japanese and Chinese (Taiwan) modules"
echo "                                         scripts/run.sh --language de|ja|zh-TW runs it in one"
echo "  build/windows/wineprefix/              the Wine prefix it runs in"
for zip in build/windows/package/*.zip; do
    echo "  $zip  the release: the program, its language modules and its readme for Windows users"
done
echo "  build/windows/demo/ZvpUpdaterDemo.exe  the demonstration: the program on a simulated drive"
echo "  build/windows/tools/zvpupdate/zvpupdate.exe  the update from a Windows console"
echo "  build/native/tools/zvpupdate/zvpupdate the update from a Linux terminal, over SCSI generic"
for deb in build/native/package/*.deb; do
    echo "  $deb  zvpupdate with its man page, for apt install"
done
echo "  build/native/tools/zvptool/zvptool     makes and checks firmware files"
echo

./scripts/demo.sh
