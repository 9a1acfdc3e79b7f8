#!/usr/bin/env bash
# Builds the pure code (src/logic) and its tests (tests/logic) with the host compiler, address and
# undefined-behaviour sanitizers on, and runs them. Installs what it needs first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
need=()
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
[ -d /usr/src/googletest ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  echo "native: installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
export CCACHE_BASEDIR="$top"
if [ ! -f build-native/build.ninja ]; then
  cmake -S . -B build-native -G Ninja -DVANTOREL_NATIVE_LOGIC=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build build-native
cd build-native
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure
