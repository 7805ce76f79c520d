#!/usr/bin/env bash
# Builds the Debian package talvane from this tree, in release mode, into build/package/:
#   tools/package.sh            ->  build/package/talvane_VERSION_ARCH.deb
# The version is debian/changelog's, which must match the project's; a tree with changes not
# committed gets a version that says so (VERSION+dirty.COMMIT). Install it with
#   sudo apt install ./build/package/talvane_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
out=$top/build/package

fail() { echo "package: $*" >&2; exit 1; }

# What the build needs beyond the project's own dependencies, with the Debian package to get.
need=(dh:debhelper dpkg-buildflags:dpkg-dev dpkg-shlibdeps:dpkg-dev dpkg-deb:dpkg
      dpkg-parsechangelog:dpkg-dev cmake:cmake ninja:ninja-build rsvg-convert:librsvg2-bin
      python3:python3 strip:binutils)
missing=()
for pair in "${need[@]}"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing+=("$pair")
done

version=$(sed -n '1s/^talvane (\([^)]*\)).*/\1/p' debian/changelog)
project=$(sed -n 's/^project(Talvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "debian/changelog does not start with a talvane entry"
[ "${version%%[-+~]*}" = "$project" ] ||
    fail "debian/changelog says $version but CMakeLists.txt says $project: add a changelog entry"

if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    changes=$(git -C "$top" status --porcelain --untracked-files=normal)
    if [ -n "$changes" ]; then
        version=$version+dirty.$(git -C "$top" rev-parse --short HEAD)
        echo "package: the tree has changes not committed; the package is $version:" >&2
        sed 's/^/  /' <<<"$changes" | head -20 >&2
    fi
else
    echo "package: not a git tree; cannot tell whether it holds changes" >&2
fi

if [ ${#missing[@]} -gt 0 ]; then
    packages=$(printf '%s\n' "${missing[@]}" | sed 's/.*://' | sort -u | xargs)
    for pair in "${missing[@]}"; do
        echo "package: ${pair%%:*} not found: it comes with the Debian package ${pair#*:}" >&2
    done
    fail "install them with: sudo apt-get install $packages"
fi

# One package at a time in the folder, so that tests and people find the one just built.
mkdir -p "$out"
rm -f "$out"/talvane_*.deb
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Rules-Requires-Root is no: the package is built without root or fakeroot.
export TALVANE_DEB_BUILDDIR=build/package/tree TALVANE_DEB_DESTDIR=$out
export TALVANE_DEB_VERSION=$version TALVANE_DEB_CMAKE_ARGS="${launcher[*]}"
export DEB_BUILD_OPTIONS="parallel=${TALVANE_JOBS:-$(nproc)}"
debian/rules build
debian/rules binary
rm -rf debian/talvane debian/.debhelper debian/debhelper-build-stamp debian/files \
    debian/talvane.substvars debian/*.debhelper.log
deb=$(ls "$out"/talvane_*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"
