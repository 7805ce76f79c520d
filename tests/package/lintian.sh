#!/usr/bin/env bash
# lintian on the built package with every tag shown, pedantic and experimental ones included:
# any tag it prints fails. A tag that stays for a reason is overridden, with the reason, in
# debian/talvane.lintian-overrides; an override that no longer matches is itself a tag.
#   lintian.sh PACKAGE_DIR
set -euo pipefail
debs=("$1"/talvane_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $1: run tools/package.sh"; exit 1; }
# Exit status 2 means lintian itself failed; 1 that it reported a tag at --fail-on's level.
code=0
out=$(lintian -EvIL +pedantic --fail-on error,warning,info,pedantic,experimental \
    --tag-display-limit 0 "${debs[0]}" 2>&1) || code=$?
printf '%s\n' "$out"
# -v adds "N:" progress lines; every other "X: package..." line is a tag.
tags=$(grep -E '^[A-Z]: talvane' <<<"$out" | grep -v '^N:' || true)
count=$(grep -c . <<<"$tags" || true)
echo "lintian: $count tags"
[ "$code" = 0 ] && [ "$count" = 0 ] || { echo "FAIL: lintian printed tags (exit $code)"; exit 1; }
