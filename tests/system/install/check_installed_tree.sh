#!/bin/sh
# Installs the build tree into a prefix of its own and builds the C example
# against the installed tree twice, as host projects do: with CMake through
# find_package(KorvoTLX8), and with cc and pkg-config; and the C++ example
# (tlx8.hpp) through find_package. The hosts then run on
# the simulated readers, picked by LD_LIBRARY_PATH alone.
set -eu
cmake=$1 generator=$2 cc=$3 pkg_config=$4 build_dir=$5 source_dir=$6 work=$7
libdir=$8 sim_subdir=$9 version=${10}

fail() { echo "$*"; exit 1; }
# Runs a step quietly, showing its output when it fails.
step() {
  log=$work/step.log
  "$@" >"$log" 2>&1 || { cat "$log"; fail "failed: $*"; }
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
step "$cmake" --install "$build_dir" --prefix "$prefix"

step "$cmake" -S "$source_dir/tests/system/install/consumer" -B "$work/cmake-host" -G "$generator" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_PREFIX_PATH="$prefix" -DEXPECTED_PREFIX="$prefix" \
  -DEXPECTED_VERSION="$version" -DHOST_SOURCE="$source_dir/examples/host.c" \
  -DHOST_CXX_SOURCE="$source_dir/examples/host.cpp"
step "$cmake" --build "$work/cmake-host"

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
flags=$("$pkg_config" --cflags --libs korvotlx8 | sed "s/ *$//")
[ "$flags" = "-I$prefix/include -L$prefix/$libdir -lKorvoTLX8" ] || fail "pkg-config korvotlx8 gives: $flags"
[ "$("$pkg_config" --modversion korvotlx8)" = "$version" ] || fail "pkg-config korvotlx8 has another version"
# shellcheck disable=SC2086
step "$cc" "$source_dir/examples/host.c" $flags -o "$work/pkg-config-host"

for host in cmake-host/host cmake-host/host_cpp pkg-config-host; do
  output=$(LD_LIBRARY_PATH="$prefix/$libdir/$sim_subdir" KORVO_HID_SIM_READERS=INSTALLED-1 "$work/$host") ||
    fail "$host failed: $output"
  [ "$output" = "INSTALLED-1: 5 byte frame" ] || fail "$host printed: $output"
done
echo "the three hosts ran against the installed tree"
