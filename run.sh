#!/usr/bin/env bash
# The main job: installs what is missing, builds the programs (no tests), packs
# a sample folder (a copy of the module's own sources) into a self-extractor
# with vekpack, runs it into a fresh folder and says what it extracted:
# natively with the console front-end, the x86_64 Windows build under Wine,
# and the GUI module under Xvfb and Wine, silently and with the Install
# button pressed by the GUI harness.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/install-deps.sh
programs="vekpack vek-sfx-con vek-bench"
VEK_TARGETS="$programs" ./build.sh linux
VEK_TARGETS="$programs vek-sfx" ./build.sh win32
VEK_TARGETS="$programs vek-sfx vek-gui-driver" ./build.sh win64

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono/Gecko install prompts
wine=/usr/lib/wine/wine64

# A copy, so that the comparison holds even while the sources change.
job=build/main-job
sample=$job/sample
rm -rf "$job"
mkdir -p "$job"
cp -r src "$sample"

# "N files in M folders, B bytes" of a tree.
tree_size() {
  echo "$(find "$1" -type f | wc -l) files in $(find "$1" -mindepth 1 -type d | wc -l) folders," \
    "$(find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }') bytes"
}

# Packs the sample with the given vekpack and front-end, extracts it into a
# fresh folder with the self-extractor (through the optional runner) and
# compares the result with the sample. Names are relative: Wine maps them.
main_job() {
  local label=$1 vekpack=$2 module=$3 runner=$4
  # The self-extractor takes the front-end's extension (.exe or none).
  local sfx=$job/sample-setup-$label${module##*vek-sfx-con} out=$job/extracted-$label log=$job/$label.log
  echo
  echo "==== $label"
  $runner "$vekpack" create -q -m 3 --solid --times mca --sfx "$module" "$sfx" "$sample"
  echo "$sfx: $(stat -c %s "$sfx") bytes: the front-end ($(stat -c %s "$module") bytes)" \
    "and $(tree_size "$sample") of $sample/ compressed"
  local status=0
  $runner "$sfx" "-d$out" >"$log" 2>&1 </dev/null || status=$?
  head -n 3 "$log"
  echo "  ... ($(wc -l <"$log") lines in $log)"
  echo "exit code $status"
  echo "extracted $(tree_size "$out") into $out/"
  if diff -r "$sample" "$out" >/dev/null; then
    echo "the extracted tree is identical to $sample/"
  else
    echo "the extracted tree DIFFERS from $sample/"
    return 1
  fi
  [ "$status" -eq 0 ]
}

prepare_wine() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
}

main_job linux out/linux/vekpack out/linux/vek-sfx-con ""
prepare_wine
main_job win64 out/win64/vekpack.exe out/win64/vek-sfx-con.exe "$wine"
scripts/wine-gui-session.sh scripts/main-job-gui.sh "$job" "$sample"
echo
ls -l out/win32/vek-sfx.exe out/win64/vek-sfx.exe
