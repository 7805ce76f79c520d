#!/usr/bin/env bash
# lintian on the built package: an error fails, warnings are listed (and each one that stays is
# explained in lintian-overrides or below in the test's output).
#   lintian.sh PACKAGE_DIR
set -euo pipefail
debs=("$1"/talvane_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $1: run tools/package.sh"; exit 1; }
# Exit status 2 means lintian itself failed; 1 that it reported a tag at --fail-on's level.
code=0
out=$(lintian --fail-on error --display-level '>=warning' --tag-display-limit 0 "${debs[0]}" 2>&1) ||
    code=$?
out=$(grep -v 'running with root privileges' <<<"$out" || true)
[ -n "$out" ] && printf '%s\n' "$out"
errors=$(grep -c '^E:' <<<"$out" || true)
warnings=$(grep -c '^W:' <<<"$out" || true)
echo "lintian: $errors errors, $warnings warnings"
[ "$code" = 0 ] && [ "$errors" = 0 ] || { echo "FAIL: lintian found errors (exit $code)"; exit 1; }
