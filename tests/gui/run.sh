#!/usr/bin/env bash
# The GUI test stage: runs tests/gui/gui_test.py inside a session of
# scripts/wine-gui-session.sh (Xvfb, Wine prefix, fonts, code page 936) on
# the x86_64 Windows programs of build/win64. Arguments go to gui_test.py,
# e.g. the names of the tests to run. Screens land in out/screens/.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=build/win64/tests/gui
if [ ! -f "$bin/vek-gui-driver.exe" ]; then
  echo "tests/gui/run.sh: $bin/vek-gui-driver.exe missing; build win64 first (./build.sh win64)" >&2
  exit 1
fi
exec scripts/wine-gui-session.sh python3 tests/gui/gui_test.py --bin "$bin" "$@"
