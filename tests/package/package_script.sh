#!/usr/bin/env bash
# tools/package.sh refuses before it builds anything: a missing tool is named with the Debian
# package that brings it, a tree with changes not committed is said to be one (and a clean tree
# is not), and a changelog that does not match the project's version stops it. Runs on a clone
# of the tree, with PATH lacking dh and rsvg-convert.
#   package_script.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tree
git clone -q "$source_dir" "$tree"
# The tree's own files of the script, committed or not.
cp "$source_dir/tools/package.sh" "$tree/tools/"
cp "$source_dir/debian/changelog" "$tree/debian/"
cp "$source_dir/CMakeLists.txt" "$tree/"
git -C "$tree" -c user.name=test -c user.email=test@localhost commit -qam "as in the tree" >/dev/null || true

bin=$work/bin
mkdir "$bin"
for dir in /usr/local/bin /usr/bin /bin; do
    for tool in "$dir"/*; do
        name=${tool##*/}
        case $name in dh | rsvg-convert) continue ;; esac
        [ -e "$bin/$name" ] || ln -s "$tool" "$bin/$name"
    done
done

run() { (cd "$tree" && PATH=$bin tools/package.sh 2>&1); }

out=$(run) && fail "built without dh: $out"
grep -q "dh not found: it comes with the Debian package debhelper" <<<"$out" || fail "dh: $out"
grep -q "rsvg-convert not found: it comes with the Debian package librsvg2-bin" <<<"$out" ||
    fail "rsvg-convert: $out"
grep -q "sudo apt-get install debhelper librsvg2-bin" <<<"$out" || fail "install line: $out"
grep -q "not committed" <<<"$out" && fail "a clean tree was called dirty: $out"
[ -e "$tree/build/package" ] && fail "built something before refusing"

echo "// changed" >>"$tree/app/main.cpp"
out=$(run) && fail "built without dh: $out"
head=$(git -C "$tree" rev-parse --short HEAD)
grep -q "the tree has changes not committed; the package is [0-9.]*+dirty.$head" <<<"$out" ||
    fail "a dirty tree was not said to be one: $out"
grep -q "app/main.cpp" <<<"$out" || fail "the changed file was not listed: $out"

git -C "$tree" checkout -q app/main.cpp
sed -i '1s/(\([0-9.]*\))/(0.0.1)/' "$tree/debian/changelog"
out=$(run) && fail "built with a changelog of another version: $out"
grep -q "debian/changelog says 0.0.1 but CMakeLists.txt says" <<<"$out" || fail "version: $out"
echo "package_script: ok"
