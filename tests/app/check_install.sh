#!/usr/bin/env bash
# Installs the build into a fresh prefix with `cmake --install` and checks what a desktop needs:
# the program, its sound module where the program looks for it, the launcher entry and the
# AppStream metainfo (both passing their validators), and the icon in each hicolor size, each PNG
# as large as its folder says.
#   check_install.sh BUILD-DIR PREFIX APP-ID
set -euo pipefail
build=$1 prefix=$2 id=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$prefix/bin/quellor" ] || fail "bin/quellor is not installed"
# The program looks for its sound module at a path relative to its own folder, written into it.
module=$(grep -ao '[./a-zA-Z0-9_-]*/quellor/quellor-media\.so' "$prefix/bin/quellor" | head -n 1)
[ -n "$module" ] || fail "bin/quellor names no place for its sound module"
[ -f "$prefix/bin/$module" ] || fail "the sound module is not at bin/$module"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "the launcher entry $id.desktop is not installed"
[ -f "$metainfo" ] || fail "the metainfo $id.metainfo.xml is not installed"
grep -qx "Categories=Utility;Clock;" "$desktop" || fail "the launcher entry lacks its categories"
grep -qx "Icon=$id" "$desktop" || fail "the launcher entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the entry"

for size in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # The width and height of a PNG are the big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
        fail "the ${size}x${size} icon is ${width}x${height}"
done

missing=()
command -v desktop-file-validate > /dev/null || missing+=(desktop-file-utils)
command -v appstreamcli > /dev/null || missing+=(appstream)
if [ ${#missing[@]} -ne 0 ]; then
    echo "SKIP: the validators are not installed (scripts/setup.sh installs ${missing[*]})"
    exit 77
fi
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the launcher entry"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refuses the metainfo"
echo "installed and valid: $prefix"
