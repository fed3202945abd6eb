#!/usr/bin/env bash
# Assembles the 256 MiB benchmark corpus from real files that a Debian build
# machine of this project has: text (C headers, Python and Perl sources),
# images, audio, x86-64 Windows executables (Wine's DLLs) and x86-64 Linux
# programs and libraries, in that order. Files are taken in a fixed sorted
# order, each kind up to its share, so the same machine gives the same bytes.
#
#   bench/make-corpus.sh OUTPUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT" >&2; exit 2; }
output=$1
mib=$((1024 * 1024))
total=$((256 * mib))

# Regular files below the given folders whose names match any of the
# patterns (find expressions after "--"), sorted bytewise.
list_files() {
  local folders=() patterns=()
  while [ "$1" != "--" ]; do
    [ -d "$1" ] && folders+=("$1")
    shift
  done
  shift
  patterns=("$@")
  [ ${#folders[@]} -eq 0 ] && return 0
  find "${folders[@]}" -type f \( "${patterns[@]}" \) -print0 2>/dev/null | LC_ALL=C sort -z
}

# Appends the listed files (NUL-separated on stdin) to the output, stopping
# at `share` bytes or at the corpus size, whichever comes first.
append_share() {
  local share=$1
  local have
  have=$(stat -c %s "$output")
  local room=$((total - have))
  [ "$share" -gt "$room" ] && share=$room
  [ "$share" -le 0 ] && return 0
  # head ends the pipe early by design; unreadable files are skipped.
  xargs -0 -r cat -- 2>/dev/null | head -c "$share" >>"$output" || true
}

: >"$output"
list_files /usr/include /usr/lib/python3 /usr/lib/python3.11 /usr/share/perl -- \
  -name '*.h' -o -name '*.py' -o -name '*.pm' | append_share $((96 * mib))
list_files /usr/share -- \
  -iname '*.png' -o -iname '*.jpg' -o -iname '*.gif' -o -iname '*.bmp' -o -iname '*.svg' |
  append_share $((32 * mib))
list_files /usr/share /usr/lib -- \
  -iname '*.wav' -o -iname '*.ogg' -o -iname '*.oga' -o -iname '*.flac' -o -iname '*.mp3' |
  append_share $((16 * mib))
list_files /usr/lib/x86_64-linux-gnu/wine/x86_64-windows -- \
  -name '*.dll' -o -name '*.exe' | append_share $((64 * mib))
# Linux programs and shared libraries fill the rest.
{
  list_files /usr/bin -- -name '*'
  list_files /usr/lib/x86_64-linux-gnu -- -name '*.so*'
} | append_share "$total"

size=$(stat -c %s "$output")
if [ "$size" -ne "$total" ]; then
  echo "make-corpus: only $size of $total bytes found on this machine" >&2
  exit 1
fi
echo "$output: $size bytes"
