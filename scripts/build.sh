#!/bin/sh
# Configures and builds the Windows program (with its tests) and the native
# core (with its tests, benchmarks and tools):
#   scripts/build.sh
set -eu
cd "$(dirname "$0")/.."

for preset in windows native; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

echo
echo "Built:"
echo "  build/windows/app/ZvpUpdater.exe   the program (32-bit Windows)"
echo "  build/windows/tests/               Windows tests, run under Wine by ctest"
echo "  build/native/                      portable core, its tests and benchmarks"
echo "  build/native/tools/zvptool/zvptool makes and checks firmware files"
echo
echo "The user interface is not built yet: ZvpUpdater.exe starts and ends at once."
