#!/bin/sh
# Checks the run paths (RUNPATH, RPATH) of every program and shared library
# of a build tree (its bin/ and lib/, where the build puts them; the tests'
# own work folders, written while this runs, are left out): none has an empty entry, which the loader reads as the
# folder the program was started from, so that a library of the same name
# there would be loaded in place of ours.
set -eu
tree=$1

checked=0
bad=0
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find "$tree/bin" "$tree/lib" -path '*/CMakeFiles' -prune -o -type f \( -perm -u+x -o -name '*.so*' \) -print >"$list"
while IFS= read -r file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  checked=$((checked + 1))
  # One line per run path; an empty one is an empty entry too.
  for path in $(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/<\2>/p'); do
    case "$path" in
      '<>' | '<:'* | *':>' | *'::'*) echo "$file: run path $path has an empty entry"; bad=1 ;;
    esac
  done
done <"$list"

# A tree without the library checked nothing worth the name.
grep -q '/libKorvoTLX8\.so\.[0-9.]*$' "$list" || { echo "no libKorvoTLX8.so under $tree"; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "$checked programs and libraries, no empty run path entry"
