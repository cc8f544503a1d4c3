#!/bin/sh
# The README's C example is examples/host.c, which the tests build and run,
# from its first #include on.
#   check_readme_example.sh README.md examples/host.c
set -eu
shown=$(awk '/^```c$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$1")
built=$(sed -n '/^#include/,$p' "$2")
if [ "$shown" != "$built" ]; then
  printf '%s\n' "$shown" > "${TMPDIR:-/tmp}/readme-example.c"
  diff -u "$2" "${TMPDIR:-/tmp}/readme-example.c" || true
  echo "the README's C example differs from $2"
  exit 1
fi
echo "the README's C example is $2"
