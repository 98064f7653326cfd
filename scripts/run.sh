#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo data folder when there is
# none, and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build="$PWD/${BUILD_DIR:-build}"
demo="${DEMO_DIR:-$PWD/demo}"
if [ ! -f "$demo/promet.dbf" ] && [ -x "$build/tools/demodata" ]; then
  "$build/tools/demodata" --out "$demo"
fi
mkdir -p "$demo"
cd "$demo"
exec "$build/src/program/ruzuviva" "$@"
