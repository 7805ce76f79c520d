#!/usr/bin/env bash
# The manual pages: groff reads them without a warning, each has the sections a person looks
# for, and each names every option its program's --help lists (and, for talvane-cli, every
# command), so the pages cannot fall behind the programs.
#   man_pages.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
source_dir=$1; program_dir=$2
fail() { echo "FAIL: $*"; exit 1; }

for program in talvane talvane-cli talvane-virtual-mouse; do
    page=$source_dir/man/$program.1
    [ -f "$page" ] || fail "no page for $program"
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$program.1: $warnings"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES \
        "SEE ALSO"; do
        grep -q "^\.SH \"\?$section\"\?\$" "$page" || fail "$program.1 has no $section section"
    done
    # The rendered text, hyphens plain, one space between words.
    text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | sed 's/‐/-/g; s/−/-/g' | tr -s ' \n' ' ')
    help=$(env -u TALVANE_VIRTUAL_HID_DIR "$program_dir/$program" --help)
    for option in $(grep -oE '(^|[ [,])--?[a-z][a-z-]+' <<<"$help" | grep -oE -- '--?[a-z-]+' | sort -u); do
        grep -qF -- "$option" <<<"$text" || fail "$program.1 does not describe $option"
    done
    grep -qF "$(sed -n 's/^project(Talvane VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" \
        "$page" || fail "$program.1 carries another version than the project's"
done

# Every command and sub-command word that talvane-cli --help shows at the start of a line.
text=$(groff -man -Tutf8 -P-cbou "$source_dir/man/talvane-cli.1" 2>/dev/null | sed 's/‐/-/g' |
    tr -s ' \n' ' ')
help=$("$program_dir/talvane-cli" --help | sed -n '/^Commands:/,/^$/p')
while read -r line; do
    words=$(sed -E 's/  .*//; s/\[|\]|\|/ /g' <<<"$line")
    for word in $words; do
        [[ $word =~ ^[a-z][a-z0-9-]+$ ]] || continue
        grep -qw -- "$word" <<<"$text" || fail "talvane-cli.1 does not describe '$word' ($line)"
    done
done <<<"$(grep -E '^  [a-z]' <<<"$help")"
echo "man_pages: ok"
