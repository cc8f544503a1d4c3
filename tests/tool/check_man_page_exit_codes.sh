#!/bin/sh
# The man page lists the exit codes that tlx8 --help lists, no more, no fewer.
set -eu
tool=$1
page=$2

from_help=$("$tool" --help | sed -n 's/^ *\([0-9][0-9]*\)  .*/\1/p' | sort -n | tr '\n' ' ')
from_page=$(sed -n '/^# EXIT STATUS/,/^# /s/^\*\([0-9][0-9]*\)\*$/\1/p' "$page" | sort -n | tr '\n' ' ')
if [ -z "$from_help" ] || [ "$from_help" != "$from_page" ]; then
  printf 'tlx8 --help: %s\nman page:    %s\n' "$from_help" "$from_page"
  exit 1
fi
echo "exit codes $from_page"
