#!/usr/bin/env bash
# Checks the include order of the layers, builds every target and runs
# every test: native, native under AddressSanitizer +
# UndefinedBehaviorSanitizer, the win64 tests under Wine, the dialogs under
# Xvfb and Wine (screens in out/screens/), the module checks
# of the win32 and win64 builds, and a minute of each fuzz target. Runs all stages, then fails when any failed. Prints the time each
# stage took.
set -uo pipefail
cd "$(dirname "$0")"
root=$(pwd)

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono/Gecko install prompts
wine=/usr/lib/wine/wine64

failed=()
failedLogs=()
timings=()

# Each stage's output is also kept, so that the end of the run can repeat
# the last lines of the ones that failed: often all of a log that is seen.
logs=$root/build/logs
mkdir -p "$logs"

stage() {
  local name=$1
  shift
  echo
  echo "==== $name"
  local start=$SECONDS
  local log=$logs/${name//[^a-z0-9]/_}.log
  if "$@" 2>&1 | tee "$log"; then
    timings+=("$(printf '%-28s %5ds  ok' "$name" $((SECONDS - start)))")
  else
    timings+=("$(printf '%-28s %5ds  FAILED' "$name" $((SECONDS - start)))")
    failed+=("$name")
    failedLogs+=("$log")
  fi
}

run_ctest() {
  (cd "build/$1" && ctest --output-on-failure --timeout 600 -j 2 "${@:2}")
}

prepare_wine() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
  # The registry reaches the disk when the server ends.
  /usr/lib/wine/wineserver -w
  [ -f "$WINEPREFIX/system.reg" ]
}

stage "install dependencies" scripts/install-deps.sh
stage "layer check" scripts/check-layers.sh
stage "build linux" ./build.sh linux
stage "build asan" ./build.sh asan
stage "build win32" ./build.sh win32
stage "build win64" ./build.sh win64
stage "test linux" run_ctest linux
stage "test asan" run_ctest asan
stage "fuzz (60s per target)" fuzz/run.sh all 60
stage "prepare wine" prepare_wine
# A Windows test binary that Wine fails to start at all (seen once: no output,
# 0.01 s, fine on every rerun) gets one more try; a test that fails, fails
# twice.
stage "test win64 (wine)" run_ctest win64 --repeat until-pass:2
stage "test gui (xvfb+wine)" tests/gui/run.sh
stage "test win32 (module checks)" run_ctest win32

echo
echo "==== stage times"
printf '%s\n' "${timings[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  for log in "${failedLogs[@]}"; do
    echo
    echo "==== last lines of $log"
    tail -n 40 "$log"
  done
  echo
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all stages passed"
