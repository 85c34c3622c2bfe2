#!/bin/sh
# Installs everything that building and testing need on Debian 12, as root,
# with apt-get only. Safe to run again: when every package is present it only
# checks and returns.
set -eu

packages="cmake ninja-build g++ make
g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
wine wine32:i386
xvfb
clang libclang-rt-14-dev
googletest libbenchmark-dev
jq"

missing=""
for p in $packages; do
    # dpkg-query answers "install ok installed" only for a fully set-up package.
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "setup.sh: all packages present"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: missing$missing; run as root to install them" >&2
    exit 1
fi

echo "setup.sh: installing$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
