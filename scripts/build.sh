#!/usr/bin/env bash
# Configures (once) and builds everything into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# Paths relative to the checkout, so other checkouts of the same sources share the compiler cache.
export CCACHE_BASEDIR="$top"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
if [ $# -gt 0 ]; then cmake --build build --target "$@"; else cmake --build build; fi
