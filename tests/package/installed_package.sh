#!/usr/bin/env bash
# The built package's contents, unpacked into a temporary root as dpkg would lay them: the
# programs under /usr/lib/talvane with their three links in /usr/bin, their data (skins,
# language files, config.xml, device descriptions) under /usr/share/talvane, the desktop entry,
# the metainfo, the icon at every size, the udev rule, the manual pages and the completion;
# its dependencies come from the shared libraries; and the installed programs run from there.
#   installed_package.sh PACKAGE_DIR SOURCE_DIR
set -euo pipefail
package_dir=$1; source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

debs=("$package_dir"/talvane_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $package_dir: run tools/package.sh"
[ ${#debs[@]} = 1 ] || fail "more than one package in $package_dir: ${debs[*]}"
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

# Version: the project's, with +dirty only for a tree that had changes.
project=$(sed -n 's/^project(Talvane VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
version=$(dpkg-deb -f "$deb" Version)
case $version in "$project" | "$project"+dirty.*) ;; *) fail "version $version, project $project" ;; esac

# Dependencies computed from the libraries the programs link (not written by hand).
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libgtk-3-0 libsqlite3-0 libudev1 libcairo2 libglib2.0-0; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q "libquorl" <<<"$depends" && fail "Depends names the private toolkit: $depends"

for program in talvane talvane-cli talvane-virtual-mouse; do
    link=$root/usr/bin/$program
    [ -L "$link" ] || fail "/usr/bin/$program is not a link"
    [ "$(readlink "$link")" = "../lib/talvane/$program" ] ||
        fail "/usr/bin/$program points to $(readlink "$link")"
    [ -x "$root/usr/lib/talvane/$program" ] || fail "/usr/lib/talvane/$program missing"
    [ -s "$root/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
    zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q '^\.SH EXIT STATUS' ||
        fail "the manual page of $program is not the written one"
done
[ -f "$root/usr/lib/talvane/libquorl.so.1" ] || fail "libquorl.so.1 missing"
# The program folder holds programs and the toolkit only; the data lies under /usr/share.
for file in config.xml skins/theme1/Pellmire.ico language/1033.lan language/1049.lan \
    device/Veyra.xml device/VeyraLite.xml; do
    [ -f "$root/usr/share/talvane/$file" ] || fail "/usr/share/talvane lacks $file"
done
beside=$(cd "$root/usr/lib/talvane" && find . ! -type d ! -name 'talvane*' ! -name 'libquorl.so*')
[ -z "$beside" ] || fail "/usr/lib/talvane holds data: $beside"
cmp -s "$root/usr/share/applications/talvane.desktop" "$source_dir/packaging/talvane.desktop" ||
    fail "desktop entry missing or not the tree's"
metainfo=$root/usr/share/metainfo/io.talvane.Talvane.metainfo.xml
[ -f "$metainfo" ] || fail "metainfo missing"
grep -q '<release version="'"$project"'"' "$metainfo" || fail "metainfo has no release $project"
# Its screenshots are those the tree has, home first.
shots=$(sed -n 's|.*<image>.*/screenshots/\([a-z]*\.png\)</image>.*|\1|p' "$metainfo")
[ "$(head -1 <<<"$shots")" = home.png ] || fail "metainfo's first screenshot is not home.png: $shots"
for shot in $shots; do
    [ -f "$source_dir/docs/screenshots/$shot" ] || fail "metainfo shows $shot, which docs/screenshots lacks"
done
rule=$(find "$root" -path '*/udev/rules.d/70-talvane.rules')
[ -n "$rule" ] || fail "udev rule missing"
grep -q 'TAG+="uaccess"' "$rule" || fail "udev rule lacks uaccess"
[ -f "$root/usr/share/bash-completion/completions/talvane-cli" ] || fail "bash completion missing"
[ -f "$root/usr/share/zsh/vendor-completions/_talvane-cli" ] || fail "zsh completion missing"

# The icon at each size, its pixels as large as its folder says, and scalable.
icons=$root/usr/share/icons/hicolor
for size in 16 32 48 64 128 256; do
    png=$icons/${size}x$size/apps/talvane.png
    [ -f "$png" ] || fail "no ${size}px icon"
    dims=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$png")
    [ "$dims" = "$size $size" ] || fail "${size}px icon is $dims"
done
grep -q '<svg' "$icons/scalable/apps/talvane.svg" || fail "no scalable icon"
icon_name=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/talvane.desktop")
[ -f "$icons/256x256/apps/$icon_name.png" ] || fail "the desktop entry's icon $icon_name is not installed"

# Nothing of the build or the tests leaks into the package.
extra=$(cd "$root" && find . -type f | grep -E '_test|gallery|dialogs-demo|\.a$|CMake' || true)
[ -z "$extra" ] || fail "the package holds build leftovers: $extra"

# The installed programs run from the unpacked root, finding their folder through the links.
home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
unset TALVANE_VIRTUAL_HID_DIR TALVANE_DATA_DIR
# With nothing beside it, the program looks for its data in the installed /usr/share/talvane,
# which this machine lacks unless the package is installed.
if [ ! -e /usr/share/talvane/config.xml ]; then
    out=$("$root/usr/bin/talvane-cli" --virtual-mouse info 2>&1) &&
        fail "talvane-cli info ran without its data: $out"
    grep -q '/usr/share/talvane/config.xml lists no model' <<<"$out" ||
        fail "talvane-cli did not look in /usr/share/talvane: $out"
fi
# The unpacked data stands in for the installed one.
export TALVANE_DATA_DIR=$root/usr/share/talvane
out=$("$root/usr/bin/talvane" --version) || fail "talvane --version exited $?"
[ "$out" = "talvane $project" ] || fail "talvane --version said: $out"
out=$("$root/usr/bin/talvane-cli" --virtual-mouse info 2>&1) || fail "talvane-cli info exited $?: $out"
grep -q '^Connection: cable' <<<"$out" || fail "talvane-cli info said: $out"
grep -q '^Online: yes' <<<"$out" || fail "talvane-cli info said: $out"
out=$("$root/usr/bin/talvane-cli" --virtual-mouse=receiver dpi set 2 1850 2>&1) ||
    fail "talvane-cli dpi set exited $?: $out"
out=$("$root/usr/bin/talvane-cli" --virtual-mouse=receiver --json dpi 2>&1)
grep -q '1850' <<<"$out" || fail "the DPI level was not kept: $out"
"$root/usr/bin/talvane-virtual-mouse" --help | grep -q '^Usage: talvane-virtual-mouse' ||
    fail "talvane-virtual-mouse --help"
echo "installed_package: ok ($deb)"
