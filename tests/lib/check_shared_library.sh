#!/bin/sh
# Checks the built shared library's interface: it exports exactly the names
# of its export map, and it takes the HID layer by soname, so that another
# libKorvoUsbHid.so.1 can be put in its place at load time.
set -eu
library=$1
export_map=$2

expected=$(sed -n 's/^ *\(tlx8[A-Za-z]*\);.*/\1/p' "$export_map" | sort)
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
if [ "$exported" != "$expected" ]; then
  echo "exported symbols differ from the export map:"
  printf 'expected:\n%s\nexported:\n%s\n' "$expected" "$exported"
  exit 1
fi
[ "$(printf '%s\n' "$expected" | wc -l)" -eq 12 ] || { echo "the export map does not list twelve functions"; exit 1; }

readelf -d "$library" | grep -q 'NEEDED.*\[libKorvoUsbHid\.so\.1\]' ||
  { echo "libKorvoUsbHid.so.1 is not NEEDED"; exit 1; }
readelf -d "$library" | grep -q 'SONAME.*\[libKorvoTLX8\.so\.1\]' ||
  { echo "soname is not libKorvoTLX8.so.1"; exit 1; }
echo "12 exports, HID layer needed by soname"
