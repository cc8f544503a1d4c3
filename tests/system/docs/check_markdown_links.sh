#!/bin/sh
# Every relative link of the Markdown files given leads to a file or folder
# that is there, and every #anchor to a heading of the page it names (as
# GitHub makes anchors: lower case, punctuation dropped, spaces as '-').
# Links with a scheme (https:, mailto:) are left alone.
#   check_markdown_links.sh FILE.md...
set -eu

# The anchors of a page's headings, one a line.
anchors() {
  sed -n 's/^#\{1,6\} \{1,\}//p' "$1" |
    tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

failed=0
links=0
for page in "$@"; do
  folder=$(dirname "$page")
  # Links outside code blocks: [text](target) and ![alt](target).
  targets=$(awk '/^```/ { code = !code; next } !code' "$page" |
    grep -o '\]([^)[:space:]]*)' | sed 's/^](//; s/)$//' || true)
  for target in $targets; do
    case $target in
      *:*) continue ;;
    esac
    links=$((links + 1))
    file=${target%%#*}
    anchor=""
    case $target in
      *#*) anchor=${target#*#} ;;
    esac
    if [ -z "$file" ]; then
      path=$page
    else
      path=$folder/$file
    fi
    if [ ! -e "$path" ]; then
      echo "$page: link to $target: no $path"
      failed=1
    elif [ -n "$anchor" ] && ! anchors "$path" | grep -qxF -- "$anchor"; then
      echo "$page: link to $target: no heading with that anchor in $path"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] || exit 1
echo "$links relative links in $# pages lead where they say"
