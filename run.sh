#!/usr/bin/env bash
# The main job: installs what is missing, builds every target and runs the
# console front-end, natively and (the x86_64 Windows build) under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
./build.sh

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$(pwd)/build/wineprefix}

run() {
  local status=0
  "$@" || status=$?
  echo "exit code $status: $*"
}
run out/linux/vek-sfx-con -s
run /usr/lib/wine/wine64 out/win64/vek-sfx-con.exe -s
ls -l out/win32/vek-sfx.exe out/win64/vek-sfx.exe
