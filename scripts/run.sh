#!/usr/bin/env bash
# Builds the program and runs it under Wine. Installs whatever is missing first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
./scripts/setup.sh
./scripts/build.sh vantorel
source scripts/wine-env.sh "$top/build/wine-run"
exec wine build/bin/vantorel.exe "$@"
