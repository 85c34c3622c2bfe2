#!/bin/sh
# Installs everything that building and testing need on Debian 12, as root,
# with apt-get only. Safe to run again: when every package is present it only
# checks and returns. One line per stage; apt's and dpkg's output goes to
# build/logs/setup.log, and a line every 10 seconds says what they are at.
#   scripts/setup.sh
set -eu
cd "$(dirname "$0")/.."
. scripts/lib.sh

packages="cmake ninja-build g++ make
g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
zlib1g-dev libz-mingw-w64-dev
wine wine32:i386 fonts-wine
xvfb imagemagick fontconfig fonts-ipafont-gothic fonts-wqy-microhei
osslsigncode openssl
clang libclang-rt-14-dev
googletest libbenchmark-dev
jq
dpkg-dev file groff-base
qemu-system-x86 linux-image-amd64 busybox-static sg3-utils genisoimage cpio kmod util-linux"

# dpkg-query answers "install ok installed" only for a fully set-up package.
missing_packages() {
    for p in $packages; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
            printf ' %s' "$p"
        fi
    done
}

count=$(echo $packages | wc -w)
missing=$(missing_packages)
if [ -z "$missing" ]; then
    echo "setup.sh: all $count packages present"
    exit 0
fi
echo "setup.sh: missing:$missing"
if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: run as root to install them" >&2
    exit 1
fi

log=$logs/setup.log
fresh_log "$log"
echo "setup.sh: apt's output goes to $log"
export DEBIAN_FRONTEND=noninteractive
# Wait for a package manager that already runs (the ticker shows apt's
# "Waiting for cache lock" line) instead of failing at once.
apt="apt-get -q -y -o DPkg::Lock::Timeout=600"

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup.sh: adding the i386 architecture, for 32-bit Wine"
    dpkg --add-architecture i386 >>"$log" 2>&1
fi
echo "setup.sh: reading the package lists (apt-get update)"
run_logged "$log" $apt update
# shellcheck disable=SC2086
count_new=$($apt -s install --no-install-recommends $missing 2>>"$log" |
    sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p')
echo "setup.sh: downloading ${count_new:-the} packages (the missing ones and what they need)"
# shellcheck disable=SC2086
run_logged "$log" $apt install --no-install-recommends --download-only $missing
echo "setup.sh: unpacking and setting up ${count_new:-the} packages"
# shellcheck disable=SC2086
run_logged "$log" $apt install --no-install-recommends $missing

missing=$(missing_packages)
if [ -n "$missing" ]; then
    echo "setup.sh: still missing after the install:$missing (see $log)" >&2
    exit 1
fi
echo "setup.sh: all $count packages present"
