#!/bin/sh
# Installs the Debian packages that scripts/package built into an empty root
# of their own, with dpkg, and uses them from there: tlx8 lists and exchanges
# with the simulated readers and reads the version through the real HID
# layer, tlx8-virtual starts, and the C examples that the -dev package ships
# build against it (the README's once through pkg-config and once through
# CMake, with the C++ one) and run on the simulated readers; the links of the
# Markdown it ships lead to files it ships; the Python module lists and
# exchanges with the simulated readers.
#
#   tests/system/package/check_debian_packages.sh [PACKAGES-FOLDER [ARCH]]
#
# PACKAGES-FOLDER defaults to build/packages, ARCH to this machine's. The
# packages of another architecture (arm64, armhf: scripts/package --arch)
# are installed the same way, and their programs run under qemu-user on the
# root's multiarch runtime of that architecture; the C examples are built
# with its cross compiler. This machine's Python cannot load their library:
# the Python module is only installed then.
set -eu
cd "$(dirname "$0")/../../.."
packages=$(realpath "${1:-build/packages}")
native=$(dpkg --print-architecture)
host_arch=${2:-$native}
version=$(dpkg-parsechangelog -S Version)
multiarch=$(dpkg-architecture -a"$host_arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
lib=usr/lib/$multiarch
root=$packages/root
work=$packages/check

fail() { echo "packages: $*" >&2; exit 1; }

# How a program of the packages runs here, and the compilers for a host.
run="" cc=cc cxx=c++
if [ "$host_arch" != "$native" ]; then
  case $host_arch in
    arm64) run="qemu-aarch64 -L /" ;;
    armhf) run="qemu-arm -L /" ;;
    *) fail "no emulator for $host_arch" ;;
  esac
  cc=$multiarch-gcc cxx=$multiarch-g++
fi
# Runs a step quietly, showing its output when it fails.
step() {
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log"; fail "failed: $*"; }
}

rm -rf "$root" "$work"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$work"
touch "$root/var/lib/dpkg/status"

# python3-korvotlx8 is only unpacked: its postinst byte-compiles the module
# with the root's python3, and the empty root has no shell or Python to run.
all_packages="libkorvotlx8-1 libkorvotlx8-dev korvotlx8-tools python3-korvotlx8"
debs="" unpacked_debs=""
for package in $all_packages; do
  case $package in python3-*) arch=all ;; *) arch=$host_arch ;; esac
  deb=$packages/${package}_${version}_$arch.deb
  [ -f "$deb" ] || fail "no $deb"
  case $package in python3-*) unpacked_debs="$unpacked_debs $deb" ;; *) debs="$debs $deb" ;; esac
done

# The root holds nothing else, so dpkg names every package from outside that
# these need: each must be one this system has, none may be one of ours.
[ "$(id -u)" -eq 0 ] && as_root="" || as_root=fakeroot
[ "$host_arch" = "$native" ] || $as_root dpkg --root="$root" --log=/dev/null --force-not-root --add-architecture "$host_arch"
# shellcheck disable=SC2086
$as_root dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i $debs >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg could not install them"; }
# shellcheck disable=SC2086
$as_root dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --unpack $unpacked_debs \
  >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not unpack$unpacked_debs"; }
for needed in $(sed -n 's/^ *[^ ]* depends on \([a-z0-9.+-]*\).*; however:$/\1/p' "$work/dpkg.log" | sort -u); do
  case " $all_packages " in *" $needed "*) fail "unmet dependency on $needed" ;; esac
  { dpkg-query -W -f='${Status}' "$needed:$host_arch" 2>/dev/null || dpkg-query -W -f='${Status}' "$needed" 2>/dev/null; } |
    grep -q "install ok installed" ||
    fail "they need $needed, which this system lacks"
done

for package in $all_packages; do
  case $package in python3-*) status="install ok unpacked" ;; *) status="install ok installed" ;; esac
  dpkg --root="$root" -s "$package" 2>/dev/null | grep -qx "Status: $status" ||
    { cat "$work/dpkg.log"; fail "$package is not $status"; }
done

# Where the files went.
expect_file() { [ -e "$root/$2" ] || fail "$1 did not install $2"; }
owner() { dpkg --root="$root" -S "/$1" 2>/dev/null | cut -d: -f1; }
for entry in \
  libkorvotlx8-1:$lib/libKorvoTLX8.so.1 libkorvotlx8-1:$lib/libKorvoUsbHid.so.1 \
  libkorvotlx8-dev:usr/include/tlx8.h libkorvotlx8-dev:$lib/libKorvoTLX8.so \
  libkorvotlx8-dev:usr/include/tlx8.hpp libkorvotlx8-dev:usr/include/tlx8_result_text.h \
  python3-korvotlx8:usr/lib/python3/dist-packages/korvotlx8/__init__.py \
  libkorvotlx8-dev:$lib/cmake/KorvoTLX8/KorvoTLX8Config.cmake libkorvotlx8-dev:$lib/pkgconfig/korvotlx8.pc \
  libkorvotlx8-dev:usr/share/doc/libkorvotlx8-dev/html/tlx8_8h.html \
  libkorvotlx8-dev:usr/share/doc/libkorvotlx8-dev/examples/host.c \
  libkorvotlx8-dev:usr/share/doc/libkorvotlx8-dev/examples/host.cpp \
  libkorvotlx8-dev:usr/share/doc/libkorvotlx8-dev/examples/list_readers.c \
  libkorvotlx8-dev:usr/share/doc/libkorvotlx8-dev/examples/listen_for_cards.c \
  korvotlx8-tools:usr/bin/tlx8 korvotlx8-tools:$lib/korvotlx8/sim/libKorvoUsbHid.so.1 \
  korvotlx8-tools:usr/bin/tlx8-virtual korvotlx8-tools:usr/share/man/man1/tlx8-virtual.1.gz \
  korvotlx8-tools:usr/lib/udev/rules.d/70-korvo-tlx8.rules korvotlx8-tools:usr/share/man/man1/tlx8.1.gz; do
  package=${entry%%:*} path=${entry#*:}
  expect_file "$package" "$path"
  [ "$(owner "$path")" = "$package" ] || fail "$path belongs to '$(owner "$path")', not $package"
done

tlx8=$root/usr/bin/tlx8
# shellcheck disable=SC2086
output=$($run "$tlx8" --sim list) || fail "tlx8 --sim list failed: $output"
for serial in TLX8-SIM-0001 TLX8-SIM-0002; do
  echo "$output" | grep -q "^[01] *$serial " || fail "tlx8 --sim list shows no $serial: $output"
done
# shellcheck disable=SC2086
output=$($run "$tlx8" --sim send --serial TLX8-SIM-0002 02 41 03 00) || fail "tlx8 --sim send failed: $output"
echo "$output" | grep -qx "Reply, 4 bytes: 02 41 03 00" || fail "tlx8 --sim send printed: $output"
# shellcheck disable=SC2086
output=$($run "$tlx8" version) || fail "tlx8 version failed: $output"
[ "$output" = "Korvo TLX-8 Lib ver - $version" ] || fail "tlx8 version printed: $output"
# tlx8-virtual runs from the root; without a uhid device it says so and exits with 1.
# shellcheck disable=SC2086
output=$($run "$root/usr/bin/tlx8-virtual" --uhid "$work/no-uhid" VR-1 2>&1) && status=0 || status=$?
[ "$status" -eq 1 ] && echo "$output" | grep -q "no-uhid is missing" ||
  fail "tlx8-virtual without uhid exited $status: $output"

doc=$root/usr/share/doc/libkorvotlx8-dev
step tests/system/docs/check_markdown_links.sh "$doc"/examples/*.md

# The shipped C examples against the -dev package, as a host project on a
# system with the packages installed would build them; run on the simulated
# readers.
examples=$doc/examples
flags=$(PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$root/$lib/pkgconfig" pkg-config --cflags --libs korvotlx8)
for example in host list_readers listen_for_cards; do
  # shellcheck disable=SC2086
  step "$cc" -std=c99 -Wall -Werror "$examples/$example.c" $flags -o "$work/$example"
done
step cmake -S tests/system/install/consumer -B "$work/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DEXPECTED_PREFIX="$root/usr" -DEXPECTED_VERSION="$version" -DHOST_SOURCE="$examples/host.c" \
  -DHOST_CXX_SOURCE="$examples/host.cpp"
step cmake --build "$work/cmake-host"
# shellcheck disable=SC2086
on_sim() { LD_LIBRARY_PATH="$root/$lib/korvotlx8/sim" $run "$@"; }
for host in host cmake-host/host cmake-host/host_cpp; do
  output=$(KORVO_HID_SIM_READERS=PACKAGED-1 on_sim "$work/$host") || fail "$host failed: $output"
  [ "$output" = "PACKAGED-1: 5 byte frame" ] || fail "$host printed: $output"
done
output=$(KORVO_HID_SIM_READERS="PACKAGED-1;PACKAGED-2" on_sim "$work/list_readers") ||
  fail "list_readers failed: $output"
[ "$(echo "$output" | cut -d' ' -f1-3)" = "0  PACKAGED-1
1  PACKAGED-2" ] || fail "list_readers printed: $output"
output=$(KORVO_HID_SIM_READERS="DOOR-1,Door,,card=02 43 41 52 44 03 0A,every=10" on_sim "$work/listen_for_cards" DOOR-1 2) ||
  fail "listen_for_cards failed: $output"
[ "$output" = "card frame 1: 02 43 41 52 44 03 0A
card frame 2: 02 43 41 52 44 03 0A" ] || fail "listen_for_cards printed: $output"

if [ "$host_arch" != "$native" ]; then
  echo "packages ($host_arch): installed into $root; tlx8, tlx8-virtual and the examples ran under qemu-user"
  exit 0
fi

# The Python module from the root, on the simulated readers beside the
# library there, with Debian's python3 that the package is for.
modules=$root/usr/lib/python3/dist-packages
output=$(PYTHONPATH="$modules" PYTHONDONTWRITEBYTECODE=1 KORVOTLX8_LIBRARY="$root/$lib/libKorvoTLX8.so.1" \
  KORVOTLX8_SIMULATED=1 KORVO_HID_SIM_READERS="PACKAGED-1;PACKAGED-2" /usr/bin/python3 -c '
import korvotlx8
print(korvotlx8.__file__)
print(" ".join(r.serial_number for r in korvotlx8.list_readers()))
with korvotlx8.Reader.open_serial("PACKAGED-2") as reader:
    reader.write(bytes([2, 0x41, 3, 0]))
    print(reader.read().hex(" "))' 2>&1) || fail "the Python module failed: $output"
[ "$output" = "$modules/korvotlx8/__init__.py
PACKAGED-1 PACKAGED-2
02 41 03 00" ] || fail "the Python module printed: $output"
echo "packages: installed into $root; tlx8, tlx8-virtual, the examples and the Python module ran"
