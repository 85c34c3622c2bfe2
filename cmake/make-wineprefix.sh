#!/bin/sh
# Makes the private 32-bit Wine prefix that the Windows tests run in:
#   make-wineprefix.sh PREFIX_DIR
# Drive letters: C: hard disk (Wine's default), E: CD-ROM, F: removable.
# Windows without a window manager under Xvfb would wait for one on every
# window; Managed=N turns that off. Wine's own Windows fonts (the package
# fonts-wine) are linked into the prefix's Fonts folder, the one folder of
# them that Debian's Wine reads: the bitmap "MS Sans Serif" that the dialog
# templates were laid out in, and Marlett for the caption buttons. The
# language modules' template fonts, which Wine does not have, are replaced
# by Debian's fonts for their scripts (scripts/setup.sh installs them): "MS UI
# Gothic" (Japanese) by IPA P Gothic, "PMingLiU" (Traditional Chinese) by
# WenQuanYi Micro Hei; Wine links its dialog and message box faces to these
# names for the characters that they lack. The
# build runs it once, and again when this script changes; the stamp file
# marks a finished prefix.
set -eu
prefix=$1
stamp="$prefix/.zvp-ready"
wine_fonts=/usr/share/wine/fonts
for font in marlett.ttf sserife.fon; do
    [ -f "$wine_fonts/$font" ] || {
        echo "make-wineprefix.sh: $wine_fonts/$font is missing: install fonts-wine (scripts/setup.sh)" >&2
        exit 1
    }
done
for family in "IPAPGothic:fonts-ipafont-gothic" "WenQuanYi Micro Hei:fonts-wqy-microhei"; do
    fc-list -q "${family%%:*}" || {
        echo "make-wineprefix.sh: no font ${family%%:*}: install ${family#*:} (scripts/setup.sh)" >&2
        exit 1
    }
done

wineserver_of_prefix() { WINEPREFIX="$prefix" wineserver "$@" </dev/null >/dev/null 2>&1 || true; }
wineserver_of_prefix -k
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own wineserver; stdio detached so that build tools do not wait on it.
wineboot -i </dev/null >/dev/null 2>&1

ln -sf "$wine_fonts"/* "$prefix/drive_c/windows/Fonts/"

mkdir -p "$prefix/drives/cdrom" "$prefix/drives/removable"
ln -sfn ../drives/cdrom "$prefix/dosdevices/e:"
ln -sfn ../drives/removable "$prefix/dosdevices/f:"
reg() { wine reg add "$@" /f </dev/null >/dev/null 2>&1; }
reg 'HKLM\Software\Wine\Drives' /v e: /t REG_SZ /d cdrom
reg 'HKLM\Software\Wine\Drives' /v f: /t REG_SZ /d floppy
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg 'HKCU\Software\Wine\Fonts\Replacements' /v "MS UI Gothic" /t REG_SZ /d IPAPGothic
reg 'HKCU\Software\Wine\Fonts\Replacements' /v PMingLiU /t REG_SZ /d "WenQuanYi Micro Hei"
# mountmgr reads the drive types only when it starts.
wineserver -k || true
wineserver -w || true
touch "$stamp"
