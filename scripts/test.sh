#!/usr/bin/env bash
# Builds and runs every test: the pure code natively with sanitizers, then everything under Wine.
# Installs whatever is missing first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
./scripts/setup.sh
# The pure code first, natively with sanitizers: quick, and it fails before Wine starts.
./scripts/test-logic-native.sh
./scripts/build.sh
source scripts/wine-env.sh "$top/build/wine-test"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
cd build
ctest --output-on-failure "$@"
