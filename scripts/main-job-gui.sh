#!/usr/bin/env bash
# The GUI part of the main job, run inside scripts/wine-gui-session.sh: packs
# the sample into a Windows self-extractor made from the GUI module
# (x86_64 build) with a small installer script in its comment, then runs it
# under Wine twice: silently (-s) and as a user would, with the harness
# pressing the Install button. Each extracted tree is compared with the
# sample; the dialog's screenshot is saved under out/screens/.
#
#   scripts/main-job-gui.sh JOB_FOLDER SAMPLE_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
job=$1
sample=$2
wine=/usr/lib/wine/wine64
driver=build/win64/tests/gui/vek-gui-driver.exe
module=out/win64/vek-sfx.exe
title="vek-sfx 演示安装"
sfx=$job/sample-setup-gui.exe
screens=out/screens
mkdir -p "$screens"

winpath() { echo "Z:$(realpath -m "$1" | tr / '\\')"; }

cat >"$job/comment.txt" <<SCRIPT
Title=$title
Text=Installs a copy of the module's sources.
Text=Press <b>Install</b> to start.
Path=$(winpath "$job/extracted-gui-interactive")
Setup=<>
SCRIPT
out/linux/vekpack create -q -m 3 --solid --sfx "$module" --comment "$job/comment.txt" "$sfx" "$sample"
echo "$sfx: $(stat -c %s "$sfx") bytes: the GUI module ($(stat -c %s "$module") bytes), the script and the sample"

compare() {
  if diff -r "$sample" "$1" >/dev/null; then
    echo "the extracted tree is identical to $sample/"
  else
    echo "the extracted tree DIFFERS from $sample/"
    return 1
  fi
}

echo
echo "==== win64 GUI, silent (-s): no window, straight into the folder given by -d"
status=0
"$wine" "$sfx" -s "-d$(winpath "$job/extracted-gui-silent")" || status=$?
echo "exit code $status"
compare "$job/extracted-gui-silent"
[ "$status" -eq 0 ]

echo
echo "==== win64 GUI, interactive: the dialog is shown, the harness presses Install"
"$wine" "$sfx" &
run=$!
"$wine" "$driver" wait "$title" 30000 >/dev/null
"$wine" "$driver" list "$title" | awk -F'\t' '$1 == "control" && $7 != "" { print "  control " $2 ": " $7 }' | head -n 8
sleep 0.5  # let Wine paint the window
x11=$("$wine" "$driver" list "$title" | head -n 1 | sed -n 's/.*\tx11=\(0x[0-9a-f]*\).*/\1/p')
xwd -id "$x11" -silent | convert xwd:- "$screens/main-job-dialog.png"
echo "screenshot of the dialog: $screens/main-job-dialog.png"
"$wine" "$driver" click "$title" 1 >/dev/null
status=0
wait "$run" || status=$?
echo "exit code $status"
compare "$job/extracted-gui-interactive"
[ "$status" -eq 0 ]
/usr/lib/wine/wineserver -k  # Wine's desktop goes before the X server does
