#!/bin/sh
# The man page's synopsis gives every command with the options, and their
# value names, that tlx8 --help gives it, and the global flags.
set -eu
tool=$1
page=$2

failures=0
synopsis=$(sed -n '/^# SYNOPSIS/,/^# /p' "$page")
for flag in $("$tool" --help | sed -n 's/^  \(--[a-z]*\)  .*/\1/p'); do
  if ! printf '%s\n' "$synopsis" | grep -qF -- "[*$flag*]"; then
    echo "man page: no [*$flag*] in the synopsis"
    failures=$((failures + 1))
  fi
done
for command in list info send listen version; do
  line=$(printf '%s\n' "$synopsis" | grep -F -- "*$command*" || true)
  if [ -z "$line" ]; then
    echo "man page: no synopsis of $command"
    failures=$((failures + 1))
    continue
  fi
  # "  --timeout MS=1000   ..." gives --timeout and MS.
  "$tool" "$command" --help | sed -n 's/^  \(--[a-z]*\) \([A-Z]*\)[= ].*/\1 \2/p' | while read -r option value; do
    if ! printf '%s\n' "$line" | grep -qF -- "*$option* _${value}_"; then
      echo "man page: the synopsis of $command has no *$option* _${value}_ (tlx8 $command --help has it)"
      exit 1
    fi
  done || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] && echo "the synopsis gives every command and option of tlx8 --help"
exit "$failures"
