#!/bin/sh
# Builds Google Benchmark for the benchmarks' Release build: Debian's library
# package is compiled without NDEBUG, so every run would print that the
# library "was built as DEBUG" and its own timing loop would carry
# assertions. This takes Debian's source package of the same library (the
# version libbenchmark-dev ships), verified by apt against the archive's
# signed index, and builds it Release into the folder given, once; a folder
# that already holds the build is left as it is.
#   scripts/benchmark-library.sh PREFIX
set -eu
prefix=$1
[ -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ] && exit 0

work=$prefix.work
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/sources"
# A private list of Debian's source packages, so that the machine's own apt
# set-up is not touched.
. /etc/os-release
cat >"$work/sources/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_private() {
    apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources" \
        -o Dir::State::Lists="$work/lists" -o APT::Sandbox::User=root "$@"
}
version=$(dpkg-query -W -f='${source:Version}' libbenchmark-dev)
apt_private update
(cd "$work" && apt_private source --download-only "benchmark=$version")
upstream=${version%-*}
tar -xzf "$work/benchmark_$upstream.orig.tar.gz" -C "$work"
cmake -S "$work/benchmark-$upstream" -B "$work/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF
cmake --build "$work/build" --target install
rm -rf "$work"
