#!/bin/sh
# Installs the Debian packages that scripts/package built into an empty root
# of their own, with dpkg, and uses them from there: tlx8 lists and exchanges
# with the simulated readers and reads the version through the real HID
# layer, tlx8-virtual starts, and the C example builds against the -dev
# package, once through pkg-config and once through CMake, and runs on the
# simulated readers.
#
#   tests/package/check_debian_packages.sh [PACKAGES-FOLDER [ARCH]]
#
# PACKAGES-FOLDER defaults to build/packages, ARCH to this machine's. The
# packages of another architecture (arm64, armhf: scripts/package --arch)
# are installed the same way, and their programs run under qemu-user on the
# root's multiarch runtime of that architecture; the C example is built with
# its cross compiler.
set -eu
cd "$(dirname "$0")/../.."
packages=$(realpath "${1:-build/packages}")
native=$(dpkg --print-architecture)
arch=${2:-$native}
version=$(dpkg-parsechangelog -S Version)
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
lib=usr/lib/$multiarch
root=$packages/root
work=$packages/check

fail() { echo "packages: $*" >&2; exit 1; }

# How a program of the packages runs here, and the C compiler for a host.
run="" cc=cc
if [ "$arch" != "$native" ]; then
  case $arch in
    arm64) run="qemu-aarch64 -L /" ;;
    armhf) run="qemu-arm -L /" ;;
    *) fail "no emulator for $arch" ;;
  esac
  cc=$multiarch-gcc
fi
# Runs a step quietly, showing its output when it fails.
step() {
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log"; fail "failed: $*"; }
}

rm -rf "$root" "$work"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$work"
touch "$root/var/lib/dpkg/status"

debs=""
for package in libkorvotlx8-1 libkorvotlx8-dev korvotlx8-tools; do
  deb=$packages/${package}_${version}_$arch.deb
  [ -f "$deb" ] || fail "no $deb"
  debs="$debs $deb"
done

# The root holds nothing else, so dpkg names every package from outside that
# these need: each must be one this system has, none may be one of the three.
[ "$(id -u)" -eq 0 ] && as_root="" || as_root=fakeroot
[ "$arch" = "$native" ] || $as_root dpkg --root="$root" --log=/dev/null --force-not-root --add-architecture "$arch"
# shellcheck disable=SC2086
$as_root dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i $debs >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg could not install them"; }
for needed in $(sed -n 's/^ *[^ ]* depends on \([a-z0-9.+-]*\).*; however:$/\1/p' "$work/dpkg.log" | sort -u); do
  case $needed in libkorvotlx8-1 | libkorvotlx8-dev | korvotlx8-tools) fail "unmet dependency on $needed" ;; esac
  { dpkg-query -W -f='${Status}' "$needed:$arch" 2>/dev/null || dpkg-query -W -f='${Status}' "$needed" 2>/dev/null; } |
    grep -q "install ok installed" ||
    fail "they need $needed, which this system lacks"
done

for package in libkorvotlx8-1 libkorvotlx8-dev korvotlx8-tools; do
  dpkg --root="$root" -s "$package" 2>/dev/null | grep -qx "Status: install ok installed" ||
    { cat "$work/dpkg.log"; fail "$package is not installed"; }
done

# Where the files went.
expect_file() { [ -e "$root/$2" ] || fail "$1 did not install $2"; }
owner() { dpkg --root="$root" -S "/$1" 2>/dev/null | cut -d: -f1; }
for entry in \
  libkorvotlx8-1:$lib/libKorvoTLX8.so.1 libkorvotlx8-1:$lib/libKorvoUsbHid.so.1 \
  libkorvotlx8-dev:usr/include/tlx8.h libkorvotlx8-dev:$lib/libKorvoTLX8.so \
  libkorvotlx8-dev:$lib/cmake/KorvoTLX8/KorvoTLX8Config.cmake libkorvotlx8-dev:$lib/pkgconfig/korvotlx8.pc \
  libkorvotlx8-dev:usr/share/doc/libkorvotlx8-dev/html/tlx8_8h.html \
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

# The C example against the -dev package, as a host project on a system with
# the packages installed would build it; run on the simulated readers.
flags=$(PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$root/$lib/pkgconfig" pkg-config --cflags --libs korvotlx8)
# shellcheck disable=SC2086
step "$cc" examples/host.c $flags -o "$work/pkg-config-host"
step cmake -S tests/install/consumer -B "$work/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_C_COMPILER="$cc" -DEXPECTED_PREFIX="$root/usr" -DEXPECTED_VERSION="$version" -DHOST_SOURCE="$PWD/examples/host.c"
step cmake --build "$work/cmake-host"
for host in pkg-config-host cmake-host/host; do
  # shellcheck disable=SC2086
  output=$(LD_LIBRARY_PATH="$root/$lib/korvotlx8/sim" KORVO_HID_SIM_READERS=PACKAGED-1 $run "$work/$host") ||
    fail "$host failed: $output"
  [ "$output" = "PACKAGED-1: 5 byte frame" ] || fail "$host printed: $output"
done
echo "packages: installed into $root; tlx8, tlx8-virtual and both hosts ran"
