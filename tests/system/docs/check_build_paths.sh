#!/bin/sh
# Every path of the default build tree that the Markdown pages name
# (build/default/...) is there once the build is done; those below tests/
# are made by the tests themselves and are left out.
#   check_build_paths.sh BUILD_DIR FILE.md...
set -eu
build=$1
shift
failed=0
named=$(grep -oh 'build/default/[A-Za-z0-9_./-]*' "$@" | sed 's/[.]$//' | sort -u)
for path in $named; do
  inside=${path#build/default/}
  case $inside in tests/*) continue ;; esac
  [ -e "$build/$inside" ] || { echo "named in the docs but not built: $path"; failed=1; }
done
[ $failed -eq 0 ] || exit 1
echo "$(echo "$named" | wc -l) paths of the build tree named in the docs are there"
