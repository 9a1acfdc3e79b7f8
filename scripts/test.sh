#!/usr/bin/env bash
# Builds and runs every test under Wine. Installs whatever is missing first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
./scripts/setup.sh
./scripts/build.sh
source scripts/wine-env.sh "$top/build/wine-test"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
cd build
ctest --output-on-failure "$@"
