#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# Builds the .deb from this build tree, unpacks it into a scratch root and
# checks that everything the desktop looks for is where it looks.
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = orvanel ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0 ] || fail "version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "maintainer"
dpkg-deb -f "$deb" Description | grep -q "twelve-phase" || fail "description"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libqt6printsupport6 libc6; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
share=$root/usr/share
for f in usr/bin/orvanel \
         usr/share/applications/org.orvanel.Orvanel.desktop \
         usr/share/mime/packages/orvanel.xml \
         usr/share/metainfo/org.orvanel.Orvanel.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/orvanel.svg \
         usr/share/man/man1/orvanel.1.gz; do
    [ -f "$root/$f" ] || fail "missing $f"
done
[ -x "$root/usr/bin/orvanel" ] || fail "orvanel not executable"

for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/orvanel.png
    [ -f "$png" ] || fail "missing ${size}x${size} icon"
    # PNG header: width and height, big-endian, at bytes 16..23.
    set -- $(od -An -tu1 -j16 -N8 "$png")
    width=$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 ))
    height=$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "${size} icon is ${width}x${height}"
done

desktop=$share/applications/org.orvanel.Orvanel.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
grep -qx 'Exec=orvanel %f' "$desktop" || fail "Exec line"
grep -qx 'Icon=orvanel' "$desktop" || fail "Icon line"
grep -q 'application/x-orvanel-roster' "$desktop" || fail "MimeType line"
grep -q 'application/x-orvanel-combat' "$desktop" || fail "MimeType line: combat"
appstreamcli validate --no-net "$share/metainfo/org.orvanel.Orvanel.metainfo.xml" || fail "metainfo"

update-mime-database "$share/mime" || fail "mime package"
grep -q 'application/x-orvanel-roster:\*\.orv$' "$share/mime/globs" || fail "glob *.orv not registered"
grep -q 'application/x-orvanel-combat:\*\.orvc$' "$share/mime/globs" || fail "glob *.orvc not registered"
xmllint --noout "$share/mime/packages/orvanel.xml" || fail "mime file"
[ -f "$share/icons/hicolor/scalable/mimetypes/application-x-orvanel-combat.svg" ] || fail "combat icon"
[ -f "$share/icons/hicolor/48x48/mimetypes/application-x-orvanel-combat.png" ] || fail "combat icon 48"
gzip -t "$share/man/man1/orvanel.1.gz" || fail "man page"
# Debian's own checker: no errors and no warnings.
lintian --fail-on error,warning "$deb" || fail "lintian"
[ -f "$root/usr/share/doc/orvanel/copyright" ] || fail "copyright file"
# The guide the man page and the AppStream file point to, where they say.
manual=usr/share/doc/orvanel/manual.md.gz
gzip -t "$root/$manual" || fail "manual"
zcat "$root/$manual" | grep -q "^## The game's turn" || fail "manual's text"
zcat "$share/man/man1/orvanel.1.gz" | grep -q "^\.I /$manual" || fail "man page does not name the manual"
grep -q "/$manual" "$share/metainfo/org.orvanel.Orvanel.metainfo.xml" || fail "metainfo does not name the manual"
echo "package: all in place"
