#!/bin/sh
# The Windows zip as a user gets it: made by scripts/package-windows from this
# build, unpacked into a clean folder of the Wine prefix's drive C:, and used
# from there: the tool on the simulated and the real HID layer and through
# the trace layer, the examples and host programs linked against its import
# libraries, for MinGW and for Microsoft's linker; the links of its Markdown
# pages lead to files it holds.
#
# usage: windows_package_test.sh SOURCE_DIR BUILD_DIR WORK_DIR WINE_RUN WINE_PREFIX MINGW_CC ARCH
# ARCH is the build's processor, i686 or x86_64.
set -eu
source_dir=$1
build_dir=$2
work_dir=$3
wine_run=$4
wine_prefix=$5
mingw_cc=$6
arch=$7
case "$arch" in
  i686) bits=32 ;;
  x86_64) bits=64 ;;
  *) echo "windows_package_test.sh: no zip for $arch" >&2; exit 2 ;;
esac

failed=0
fail() { echo "FAILED: $*"; failed=1; }

rm -rf "$work_dir"
mkdir -p "$work_dir"
zip_file=$("$source_dir/scripts/package-windows" --arch "$arch" --build-dir "$build_dir" --output "$work_dir" | tail -n 1)
name=$(basename "$zip_file" .zip)
case "$name" in
  KorvoTLX8-*-win$bits) ;;
  *) fail "the zip of the $arch build is named $name" ;;
esac

expected="$name/
$name/KorvoTLX8.dll
$name/KorvoUsbHid.dll
$name/LICENSE
$name/README.md
$name/docs/
$(cd "$source_dir" && ls docs/*.md | sed "s|^|$name/|")
$name/examples/
$(cd "$source_dir" && ls examples/*.c examples/*.cpp examples/README.md | sed "s|^|$name/|")
$name/include/
$name/include/tlx8.h
$name/include/tlx8.hpp
$name/include/tlx8_result_text.h
$name/csharp/
$name/csharp/KorvoTLX8.cs
$name/csharp/README.md
$name/python/
$name/python/korvotlx8/
$name/python/korvotlx8/__init__.py
$name/python/korvotlx8/_errors.py
$name/python/korvotlx8/_library.py
$name/python/korvotlx8/_loader.py
$name/python/korvotlx8/_reader.py
$name/python/korvotlx8/py.typed
$name/lib/
$name/lib/KorvoTLX8.def
$name/lib/KorvoTLX8.lib
$name/lib/libKorvoTLX8.dll.a
$name/sim/
$name/sim/KorvoUsbHid.dll
$name/tlx8.exe
$name/trace/
$name/trace/KorvoUsbHid.dll"
listed=$(unzip -Z1 "$zip_file" | sort)
[ "$listed" = "$(printf '%s\n' "$expected" | sort)" ] || fail "the zip holds:
$listed"

# Nothing of the build tree beside it: a folder of its own on drive C:.
"$wine_run"
clean="$wine_prefix/drive_c/tlx8-package-test"
rm -rf "$clean"
mkdir -p "$clean"
unzip -q "$zip_file" -d "$clean"
folder="$clean/$name"
cd "$folder"

"$source_dir/tests/system/docs/check_markdown_links.sh" README.md docs/*.md examples/*.md ||
  fail "the zip's Markdown links to files it does not hold"

# Runs a program of the current folder; sets `out` and `code`. The output
# goes through a file: a pipe would stay open, and be waited for, as long
# as the wineserver that the run started lingers.
run() {
  code=0
  "$wine_run" "$@" >"$work_dir/run.out" 2>&1 || code=$?
  out=$(cat "$work_dir/run.out")
}

run tlx8.exe --sim list
rows=$(printf '%s\n' "$out" | tr -d '\r' | grep -c -E '^[01] +TLX8-SIM-000[12] ' || true)
[ "$code" -eq 0 ] && [ "$rows" -eq 2 ] || fail "tlx8.exe --sim list (exit $code):
$out"

version=${name#KorvoTLX8-}
run tlx8.exe version
[ "$code" -eq 0 ] && [ "$(printf '%s' "$out" | tr -d '\r')" = "Korvo TLX-8 Lib ver - ${version%-win$bits}" ] ||
  fail "tlx8.exe version (exit $code): $out"

# The trace layer from its folder in the zip, forwarding to the simulated one.
run tlx8.exe --sim --trace send --serial TLX8-SIM-0001 02 41 03 00
printf '%s\n' "$out" | tr -d '\r' | grep -q '^hid-trace .* HidUsbRead(.*-> KORVO_HID_OK count=' &&
  [ "$code" -eq 0 ] || fail "tlx8.exe --sim --trace send (exit $code):
$out"

# The HID layer beside the tool is the one for real readers: there is none.
run tlx8.exe list
[ "$code" -eq 12 ] || fail "tlx8.exe list without a reader exits $code, not 12:
$out"

# Host programs in a folder of their own, with the simulated HID layer put
# beside the library in place of the real one.
host="$clean/host"
mkdir -p "$host"
cp "$folder/KorvoTLX8.dll" "$folder/sim/KorvoUsbHid.dll" "$host/"

for example in host list_readers listen_for_cards; do
  "$mingw_cc" -std=c99 -Wall -Werror -I"$folder/include" "$folder/examples/$example.c" \
    "$folder/lib/libKorvoTLX8.dll.a" -o "$host/$example.exe"
done
cd "$host"
KORVO_HID_SIM_READERS=PKG-1 run host.exe
[ "$code" -eq 0 ] && [ "$(printf '%s' "$out" | tr -d '\r')" = "PKG-1: 5 byte frame" ] ||
  fail "the example host.exe (exit $code): $out"
KORVO_HID_SIM_READERS="PKG-1;PKG-2" run list_readers.exe
[ "$code" -eq 0 ] && [ "$(printf '%s\n' "$out" | tr -d '\r' | cut -d' ' -f1-3)" = "0  PKG-1
1  PKG-2" ] || fail "the example list_readers.exe (exit $code): $out"
KORVO_HID_SIM_READERS="DOOR-1,Door,,card=02 43 41 52 44 03 0A,every=10" run listen_for_cards.exe DOOR-1 1
[ "$code" -eq 0 ] && [ "$(printf '%s' "$out" | tr -d '\r')" = "card frame 1: 02 43 41 52 44 03 0A" ] ||
  fail "the example listen_for_cards.exe (exit $code): $out"

clang --target="$arch-pc-windows-msvc" -ffreestanding -O1 -Wall -Werror -I"$folder/include" \
  -c "$source_dir/tests/system/windows_package/msvc_host.c" -o "$work_dir/msvc_host.obj"
lld-link /nologo /entry:start /subsystem:console /nodefaultlib /out:"$host/msvc_host.exe" \
  "$work_dir/msvc_host.obj" "$folder/lib/KorvoTLX8.lib"
KORVO_HID_SIM_READERS="PKG-1;PKG-2;PKG-3" run msvc_host.exe
[ "$code" -eq 103 ] || fail "the host linked by lld-link against KorvoTLX8.lib exits $code, not 103: $out"

[ "$failed" -eq 0 ] || exit 1
echo "$(basename "$zip_file"): unpacked and used from a clean folder"
