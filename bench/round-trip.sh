#!/usr/bin/env bash
# Round trip of the compressor and decoder over the real-data corpus:
# every configuration is packed by vekpack into a console self-extractor,
# run into a fresh folder, and the result compared with the input byte for
# byte. A benchmark of sizes and times on the side; the verdict is the point.
#
#   bench/round-trip.sh [--quick] [--format 4] [--vekpack FILE] [--vek-sfx-con FILE]
#                       [--keep-failed DIR] CORPUS_DIR
#
# CORPUS_DIR is made by `bench/make-corpus.sh CORPUS_DIR`. The input is its
# tree plus a few edge files made here (0, 1 and 4100 bytes, and 3 MiB, more
# than the smallest dictionary), cut from corpus files: real bytes, never
# random ones. Configurations: levels 1 to 5, solid and not, at the default
# dictionary; then solid level 3 at every dictionary from 128K to 64M.
# --format 4 runs the older format and method instead: the levels solid and
# not (text in PPMd blocks), solid level 3 with LZ only, with PPMd for every
# file and non-solid LZ only, then solid LZ at every dictionary from 128K
# to 4M.
# --quick takes a tenth of the tree (every tenth file in sorted order,
# hard-linked) and levels 1 and 3 only.
# --keep-failed copies each failing archive into DIR for a closer look.
# vekpack and vek-sfx-con are taken from out/linux of this tree unless given.
# Exits 1 when any configuration fails.
set -euo pipefail
export LC_ALL=C

usage() {
  echo "usage: $0 [--quick] [--format 4] [--vekpack FILE] [--vek-sfx-con FILE] [--keep-failed DIR] CORPUS_DIR" >&2
  exit 2
}

quick=0
older=0
keep_failed=""
bin=$(cd "$(dirname "$0")/.." && pwd)/out/linux
vekpack=$bin/vekpack
sfx_con=$bin/vek-sfx-con
corpus=""
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1; shift ;;
    --format) [ $# -ge 2 ] && [ "$2" = 4 ] || usage; older=1; shift 2 ;;
    --vekpack) [ $# -ge 2 ] || usage; vekpack=$2; shift 2 ;;
    --vek-sfx-con) [ $# -ge 2 ] || usage; sfx_con=$2; shift 2 ;;
    --keep-failed) [ $# -ge 2 ] || usage; keep_failed=$2; shift 2 ;;
    -*) usage ;;
    *) [ -z "$corpus" ] || usage; corpus=$1; shift ;;
  esac
done
[ -n "$corpus" ] || usage
tree=$corpus/tree
for file in "$vekpack" "$sfx_con"; do
  [ -x "$file" ] || { echo "round-trip: no $file (build it, or give its path)" >&2; exit 1; }
done
[ -d "$tree" ] || { echo "round-trip: no corpus in $corpus (bench/make-corpus.sh $corpus)" >&2; exit 1; }

scratch=$(mktemp -d /tmp/vek-round-trip.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

mib=$((1024 * 1024))
quick_stride=10
edge_name=round-trip-edge

# Every tenth file of the sorted tree (about 27 MB, every kind of data),
# hard-linked into $scratch/subset with its folders: the same small input
# on every run, without copying a byte. Sets `subset`.
make_subset() {
  subset=$scratch/subset
  mkdir "$subset"
  (cd "$tree" && find . -type f -printf '%P\0' | sort -z |
    awk -v RS='\0' -v ORS='\0' -v stride="$quick_stride" '(NR - 1) % stride == 0' |
    xargs -0 cp --link --parents -t "$subset") ||
    { echo "round-trip: cannot hard-link the corpus into $scratch (another file system?)" >&2; exit 1; }
}

# The edge files, cut from the first corpus file in sorted order that has
# room for all of them. They sit in a folder of their own, one level down,
# so that their names cannot meet the tree's own top-level names. Sets
# `extra`.
make_edge_files() {
  local big_size=$((3 * mib)) source edge
  extra=$scratch/extra
  edge=$extra/$edge_name
  source=$(cd "$tree" && find . -type f -size +$((big_size / 1024 + 8))k -printf '%P\n' | sort | sed -n 1p)
  [ -n "$source" ] || { echo "round-trip: no corpus file of more than 3 MiB for the edge files" >&2; exit 1; }
  source=$tree/$source
  mkdir -p "$edge"
  : > "$edge/empty"
  cut_bytes "$source" 0 "$big_size" "$edge/3-mib"
  # Taken from past the 3 MiB, so that a solid stream cannot just repeat them.
  cut_bytes "$source" "$big_size" 4100 "$edge/4100-bytes"
  cut_bytes "$source" $((big_size + 4100)) 1 "$edge/one-byte"
}

# cut_bytes SOURCE OFFSET COUNT DESTINATION
cut_bytes() {
  dd status=none if="$1" of="$4" iflag=skip_bytes,count_bytes skip="$2" count="$3" bs=64K
}

if [ "$quick" -eq 1 ]; then
  make_subset
  roots=("$subset")
else
  roots=("$tree")
fi
[ -z "$(find "${roots[0]}" -name "$edge_name" -print -quit)" ] ||
  { echo "round-trip: the corpus has its own $edge_name; rename the edge folder" >&2; exit 1; }
make_edge_files
roots+=("$extra")
input_bytes=$(find "${roots[@]}" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
input_files=$(find "${roots[@]}" ! -type d | wc -l)
module_size=$(stat -c %s "$sfx_con")

# The configurations, as vekpack options.
configs=()
if [ "$quick" -eq 1 ]; then
  levels="1 3"
else
  levels="1 2 3 4 5"
fi
format=""
dictionaries="128 256 512 1024 2048 4096 8192 16384 32768 65536"
lz=""
if [ "$older" -eq 1 ]; then
  format="--format 4 "
  dictionaries="128 256 512 1024 2048 4096"
  lz=" --no-ppmd"
fi
for level in $levels; do
  configs+=("$format-m$level" "$format-m$level --solid")
done
if [ "$older" -eq 1 ]; then
  configs+=("$format-m3 --solid --no-ppmd" "$format-m3 --solid --ppmd" "$format-m3 --no-ppmd")
fi
if [ "$quick" -eq 0 ]; then
  for kib in $dictionaries; do
    if [ "$kib" -lt 1024 ]; then size=${kib}K; else size=$((kib / 1024))M; fi
    configs+=("$format-m3 --solid$lz --dict $size")
  done
fi

seconds_since() {
  awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'
}

top_level_names() {
  find "$@" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort
}

# The first difference between the extracted folder and the sources, or
# nothing. The top-level names must be those of the roots together; then
# each is compared on its own, links as links, and the files are counted.
first_difference() {
  local out=$1 root path expected actual files difference
  expected=$(top_level_names "${roots[@]}")
  actual=$(top_level_names "$out")
  if [ "$expected" != "$actual" ]; then
    diff <(echo "$expected") <(echo "$actual") | sed -n 's/^< /missing: /p; s/^> /unexpected: /p' | sed -n 1p
    return 0
  fi
  for root in "${roots[@]}"; do
    for path in "$root"/* "$root"/.[!.]* "$root"/..?*; do
      [ -e "$path" ] || [ -L "$path" ] || continue
      difference=$(diff -rq --no-dereference "$path" "$out/${path##*/}" 2>&1 | sed -n 1p) || true
      [ -z "$difference" ] || { echo "${difference//$scratch\//}"; return 0; }
    done
  done
  files=$(find "$out" ! -type d | wc -l)
  [ "$files" -eq "$input_files" ] || echo "$files files, not $input_files"
  return 0
}

# Packs, extracts and compares one configuration; prints its table row.
# Returns 1 when it failed.
run_config() {
  local options=$1 sfx=$scratch/sfx out=$scratch/out log=$scratch/log
  local start pack_s extract_s size ratio result status
  rm -rf "$sfx" "$out"
  start=$EPOCHREALTIME
  status=0
  # shellcheck disable=SC2086 # options are this script's own words
  "$vekpack" create -q $options --sfx "$sfx_con" "$sfx" "${roots[@]}" > "$log" 2>&1 || status=$?
  pack_s=$(seconds_since "$start")
  if [ "$status" -ne 0 ]; then
    row "$options" - - "$pack_s" - "FAILED: vekpack exit $status: $(tail -n 1 "$log")"
    return 1
  fi
  # The archive alone: it follows the module directly.
  size=$(($(stat -c %s "$sfx") - module_size))
  ratio=$(awk -v s="$size" -v i="$input_bytes" 'BEGIN { printf "%.4f", s / i }')
  start=$EPOCHREALTIME
  status=0
  # No answers on standard input: a question nobody expects cancels the run.
  "$sfx" -s2 "-d$out" < /dev/null > "$log" 2>&1 || status=$?
  extract_s=$(seconds_since "$start")
  if [ "$status" -ne 0 ]; then
    result="FAILED: exit $status: $(tail -n 1 "$log")"
  else
    result=$(first_difference "$out")
    result=${result:+FAILED: $result}
  fi
  row "$options" "$size" "$ratio" "$pack_s" "$extract_s" "${result:-ok}"
  if [ -n "$result" ]; then
    keep_archive "$options"
    return 1
  fi
}

keep_archive() {
  [ -n "$keep_failed" ] || return 0
  mkdir -p "$keep_failed"
  local name
  name=round-trip.$(echo "$1" | sed 's/--*//g; s/ /./g')
  cp "$scratch/sfx" "$keep_failed/$name"
  cp "$scratch/log" "$keep_failed/$name.log"
}

row() {
  printf '%-44s %12s %7s %8s %8s  %s\n' "$@"
}

echo "round trip: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "input: ${roots[*]}, $input_files files, $input_bytes bytes"
row "configuration" "archive" "ratio" "pack s" "extr. s" "result"
failures=0
for options in "${configs[@]}"; do
  run_config "$options" || failures=$((failures + 1))
done
echo "$failures of ${#configs[@]} configurations failed"
[ "$failures" -eq 0 ]
