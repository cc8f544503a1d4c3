#!/bin/sh
# Every C and C++ file of the source tree is laid out as .clang-format says.
# `clang-format -i FILE` puts one right.
#   check_format.sh SOURCE_DIR
# Exit 77 (skipped) where clang-format is not installed.
set -eu
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/install-deps installs it)"; exit 77; }
files=$(find . \( -path ./build -o -path './obj-*' -o -path ./.git -o -path ./debian \) -prune -o \
  \( -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -type f -print | sort)
unformatted=""
for file in $files; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
  echo "not laid out as .clang-format says (clang-format -i puts them right):"
  printf '  %s\n' $unformatted
  exit 1
fi
echo "$(echo "$files" | wc -l) files laid out as .clang-format says"
