#!/bin/sh
# A tool's man page and its --help agree: every option, subcommand, command
# word and environment setting that --help names is in the man page, every
# option the man page names is in --help, and the table of exit codes (where
# --help has one) lists the same codes.
#   check_man_page.sh TOOL PAGE
set -eu
tool=$1
page=$2

help=$("$tool" --help)
subcommands=$(printf '%s\n' "$help" | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p')
for sub in $subcommands; do
  help="$help
$("$tool" "$sub" --help)"
done

failed=0
missing() {
  echo "$1"
  failed=1
}

# Options, both ways.
help_options=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u)
page_options=$(grep -o -- '\*--[a-z][a-z-]*\*' "$page" | tr -d '*' | sort -u)
for option in $help_options; do
  printf '%s\n' "$page_options" | grep -qx -- "$option" || missing "man page lacks the option $option"
done
for option in $page_options; do
  printf '%s\n' "$help_options" | grep -qx -- "$option" || missing "--help lacks the option $option"
done

# Subcommands and the words listed in --help's tables (commands read on
# standard input, a reader's fields and behaviours), each as a bold term.
words=$(printf '%s\n' "$help" | sed -n 's/^  \([a-z][a-z0-9-]*=\{0,1\}\)[ A-Z].*/\1/p' | sort -u)
for word in $words; do
  grep -qF -- "*$word*" "$page" || missing "man page lacks $word"
done

# Environment settings, in the ENVIRONMENT section.
environment=$(sed -n '/^# ENVIRONMENT/,/^# /p' "$page")
settings=$(printf '%s\n' "$help" | grep -o '[A-Z][A-Z0-9]*_[A-Z0-9_]*' | grep -v '^TLX8_ERR_\|^TLX8_OK$' | sort -u)
for setting in $settings; do
  printf '%s\n' "$environment" | grep -qF -- "*$setting*" || missing "man page's ENVIRONMENT lacks $setting"
done

# Exit codes, where --help has a table of them.
from_help=$(printf '%s\n' "$help" | sed -n '/^Exit codes:$/,/^$/s/^ *\([0-9][0-9]*\)  .*/\1/p' | sort -nu | tr '\n' ' ')
if [ -n "$from_help" ]; then
  from_page=$(sed -n '/^# EXIT STATUS/,/^# /s/^\*\([0-9][0-9]*\)\*$/\1/p' "$page" | sort -n | tr '\n' ' ')
  [ "$from_help" = "$from_page" ] || missing "exit codes: --help $from_help, man page $from_page"
fi

[ $failed -eq 0 ] || exit 1
echo "$(basename "$page"): $(echo $help_options | wc -w) options, $(echo $words | wc -w) words, $(echo $settings | wc -w) settings agree with --help"
