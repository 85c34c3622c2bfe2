#!/bin/sh
# Makes the private 32-bit Wine prefix that the Windows tests run in:
#   make-wineprefix.sh PREFIX_DIR
# Drive letters: C: hard disk (Wine's default), E: CD-ROM, F: removable.
# Windows without a window manager under Xvfb would wait for one on every
# window; Managed=N turns that off. The build runs it once, and again when
# this script changes; the stamp file marks a finished prefix.
set -eu
prefix=$1
stamp="$prefix/.zvp-ready"

wineserver_of_prefix() { WINEPREFIX="$prefix" wineserver "$@" </dev/null >/dev/null 2>&1 || true; }
wineserver_of_prefix -k
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own wineserver; stdio detached so that build tools do not wait on it.
wineboot -i </dev/null >/dev/null 2>&1

mkdir -p "$prefix/drives/cdrom" "$prefix/drives/removable"
ln -sfn ../drives/cdrom "$prefix/dosdevices/e:"
ln -sfn ../drives/removable "$prefix/dosdevices/f:"
reg() { wine reg add "$@" /f </dev/null >/dev/null 2>&1; }
reg 'HKLM\Software\Wine\Drives' /v e: /t REG_SZ /d cdrom
reg 'HKLM\Software\Wine\Drives' /v f: /t REG_SZ /d floppy
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
# mountmgr reads the drive types only when it starts.
wineserver -k || true
wineserver -w || true
touch "$stamp"
