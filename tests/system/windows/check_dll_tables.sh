#!/bin/sh
# Checks a built DLL's tables, read with objdump: it exports exactly the plain
# names of its module-definition file, and it imports from system DLLs and,
# when one is named, from one DLL of this project, taking exactly the plain
# names of that DLL's module-definition file.
#
# usage: check_dll_tables.sh OBJDUMP DLL DEF [IMPORTED_DLL IMPORTED_DEF]
set -eu
objdump=$1
dll=$2
def=$3
imported_dll=${4-}
imported_def=${5-}

# The DLLs of Windows itself that the modules of this project may import from.
system_dlls="KERNEL32.dll msvcrt.dll VERSION.dll hid.dll SETUPAPI.dll"

# "name@bytes" entries after EXPORTS, without their decoration.
plain_names() { sed -n '/^EXPORTS/,$ s/^ *\([A-Za-z_][A-Za-z0-9_]*\)@[0-9][0-9]*$/\1/p' "$1" | sort; }

tables=$("$objdump" -p "$dll")
failed=0
fail() { echo "$(basename "$dll"): $*"; failed=1; }

expected=$(plain_names "$def")
[ -n "$expected" ] || fail "$(basename "$def") lists no exports"
exported=$(printf '%s\n' "$tables" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/ s/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
[ "$exported" = "$expected" ] ||
  fail "exports differ from $(basename "$def"):$(printf '\nexpected:\n%s\nexported:\n%s' "$expected" "$exported")"

# One "DLL function" line per import.
imports=$(printf '%s\n' "$tables" | awk '
  /^\tDLL Name: / { dll = $3; next }
  /^$/ { dll = "" }
  dll != "" && /^\t[0-9a-f]+\t/ { print dll, $NF }')
# Windows matches DLL names whatever their case; the import libraries of the
# two MinGW-w64 targets spell some differently (hid.dll, HID.DLL).
lower() { printf '%s' "$*" | tr '[:upper:]' '[:lower:]'; }
for from in $(printf '%s\n' "$imports" | awk '{print $1}' | sort -u); do
  case " $(lower "$system_dlls $imported_dll") " in
    *" $(lower "$from") "*) ;;
    *) fail "imports from $from" ;;
  esac
done
if [ -n "$imported_dll" ]; then
  taken=$(printf '%s\n' "$imports" | awk -v from="$imported_dll" '$1 == from {print $2}' | sort)
  wanted=$(plain_names "$imported_def")
  [ "$taken" = "$wanted" ] ||
    fail "takes from $imported_dll other than the names of $(basename "$imported_def"):$(printf '\nwanted:\n%s\ntaken:\n%s' "$wanted" "$taken")"
fi

[ "$failed" -eq 0 ] || exit 1
echo "$(basename "$dll"): exports $(printf '%s\n' "$exported" | wc -l) plain names, imports only from: $(printf '%s\n' "$imports" | awk '{print $1}' | sort -u | tr '\n' ' ')"
