#!/usr/bin/env bash
# Compression benchmark: vekpack and the common compressors on the same
# corpus in one run, reported as ratios against gzip measured alongside.
#
#   bench/compression.sh [--runs N] [--pack-runs N] [--methods "3 5"] [--part NAME]
#                        [--vekpack FILE] [--vek-bench FILE] CORPUS_DIR
#
# CORPUS_DIR is made by `bench/make-corpus.sh --tar CORPUS_DIR`. vekpack packs
# the folder tree into one solid archive, as an installer would be made; the
# other tools compress the tar of the same tree (they take one stream). Both
# carry the same file contents, so every speed and ratio is taken over those
# content bytes; the tar's own headers are overhead of its format as the
# archive's headers are of ours. Decompression goes nowhere: the peers write
# to /dev/null, ours is `vek-bench extract` (the module's extraction engine in
# test mode, every checksum verified, one decoding thread like the peers),
# timed by vek-bench itself around the run: its walk over the headers that
# counts the unpacked bytes is no part of decompressing. --part NAME takes
# one top folder of the tree instead (text, say), and a tar made of it.
#
# Every command is timed as a whole process on the wall clock, best of N runs
# (default 3; --pack-runs sets the compression's own count, as the slow
# levels take minutes each), the tools taking turns in each round so that a
# busy machine slows them alike. The packed files are written to CORPUS_DIR/packed.
# vekpack and vek-bench are taken from out/linux of this tree unless given.
set -euo pipefail
export LC_ALL=C

runs=3
pack_runs=""
methods="3 5"
part=""
bin=$(cd "$(dirname "$0")/.." && pwd)/out/linux
vekpack=$bin/vekpack
vekbench=$bin/vek-bench
while [ $# -gt 1 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --pack-runs) pack_runs=$2; shift 2 ;;
    --methods) methods=$2; shift 2 ;;
    --part) part=$2; shift 2 ;;
    --vekpack) vekpack=$2; shift 2 ;;
    --vek-bench) vekbench=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || {
  echo "usage: $0 [--runs N] [--pack-runs N] [--methods \"3 5\"] [--part NAME] [--vekpack FILE] [--vek-bench FILE] CORPUS_DIR" >&2
  exit 2
}
pack_runs=${pack_runs:-$runs}
for count in "$runs" "$pack_runs"; do
  [[ $count =~ ^[1-9][0-9]*$ ]] || { echo "compression: --runs and --pack-runs take a count" >&2; exit 2; }
done
for method in $methods; do
  [[ $method =~ ^[0-5]$ ]] || { echo "compression: --methods takes levels 0-5" >&2; exit 2; }
done
corpus=$1
tree=$corpus/tree${part:+/$part}
tar=$corpus/corpus.tar
packed=$corpus/packed
for file in "$vekpack" "$vekbench"; do
  [ -x "$file" ] || { echo "compression: no $file (build it, or give its path)" >&2; exit 1; }
done
[ -d "$tree" ] && [ -f "$tar" ] ||
  { echo "compression: no corpus in $corpus (bench/make-corpus.sh --tar $corpus)" >&2; exit 1; }
for tool in gzip bzip2 zstd xz; do
  command -v "$tool" >/dev/null || { echo "compression: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
rm -rf "$packed"
mkdir -p "$packed"
if [ -n "$part" ]; then
  tar=$packed/$part.tar
  tar -C "$corpus/tree" --sort=name --owner=0 --group=0 -cf "$tar" "$part"
fi

input=$(find "$tree" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
files=$(find "$tree" -type f | wc -l)

# The contenders: a name, the packed file, and the commands that make it and
# unpack it. The commands are this script's own strings, run with eval.
names=() outputs=() packs=() unpacks=() no_self_timed=() unpack_self_timed=()
q() { printf '%q' "$1"; }
add_peer() {
  local name=$1 file=$packed/$2 compress=$3 decompress=$4
  names+=("$name")
  outputs+=("$file")
  packs+=("$compress -c $(q "$tar") > $(q "$file")")
  unpacks+=("$decompress -dc $(q "$file") > /dev/null")
}
add_peer "gzip -6" corpus.tar.6.gz "gzip -6" gzip
add_peer "gzip -9" corpus.tar.9.gz "gzip -9" gzip
add_peer "bzip2 -9" corpus.tar.9.bz2 "bzip2 -9" bzip2
add_peer "zstd -3" corpus.tar.3.zst "zstd -q -3 -T1" "zstd -q"
add_peer "zstd -19" corpus.tar.19.zst "zstd -q -19 -T1" "zstd -q"
add_peer "xz -6" corpus.tar.6.xz "xz -6 -T1" "xz -T1"
for method in $methods; do
  file=$packed/corpus.m$method.vek
  solid=""
  [ "$method" -gt 0 ] && solid="--solid"
  names+=("vekpack -m$method")
  outputs+=("$file")
  packs+=("$(q "$vekpack") create -q -m$method $solid $(q "$file") $(q "$tree")")
  unpacks+=("$(q "$vekbench") extract $(q "$file") --threads 1 > $(q "$packed/extract.out")")
  unpack_self_timed[${#names[@]} - 1]=1
done
# The older format with the older method: LZ only, and by default (text in
# PPMd blocks).
add_older() {
  local name=$1 file=$packed/$2 options=$3
  names+=("$name")
  outputs+=("$file")
  packs+=("$(q "$vekpack") create -q --format 4 -m3 --solid $options $(q "$file") $(q "$tree")")
  unpacks+=("$(q "$vekbench") extract $(q "$file") --threads 1 > $(q "$packed/extract.out")")
  unpack_self_timed[${#names[@]} - 1]=1
}
add_older "vekpack --format 4 -m3 --no-ppmd" corpus.f4m3lz.vek --no-ppmd
add_older "vekpack --format 4 -m3" corpus.f4m3.vek ""
count=${#names[@]}

# Seconds of one run of the command, or the script stops when it fails.
time_run() {
  local start=$EPOCHREALTIME
  if ! eval "$1"; then
    echo "compression: FAILED: $1" >&2
    exit 1
  fi
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}

# best[i] = the shortest of `rounds` runs of commands[i], in rounds. Where
# self_timed[i] is set, the time is the one vek-bench reports.
best_of_rounds() {
  local rounds=$1
  local -n commands=$2 self_timed=$3 best=$4
  best=()
  local round i seconds
  for ((round = 1; round <= rounds; round++)); do
    for ((i = 0; i < count; i++)); do
      seconds=$(time_run "${commands[$i]}")
      if [ -n "${self_timed[$i]:-}" ]; then
        seconds=$(awk '$1 == "extract-seconds" { print $2 }' "$packed/extract.out")
      fi
      echo "  round $round: ${names[$i]} $seconds s" >&2
      if [ -z "${best[$i]:-}" ] || awk -v s="$seconds" -v b="${best[$i]}" 'BEGIN { exit !(s < b) }'; then
        best[$i]=$seconds
      fi
    done
  done
}

echo "compression benchmark: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "corpus: $tree, $files files, $input bytes (tar $(stat -c %s "$tar") bytes)"
echo "compression best of $pack_runs runs, decompression best of $runs runs"
echo "compressing..." >&2
best_of_rounds "$pack_runs" packs no_self_timed pack_seconds

# A packed file that does not give back the input would make its speed
# meaningless: each is checked once, outside the timing.
echo "checking the round trips..." >&2
for ((i = 0; i < count; i++)); do
  if [[ ${names[$i]} == vekpack* ]]; then
    eval "${unpacks[$i]}"
    unpacked=$(awk '$1 == "unpacked-bytes" { print $2 }' "$packed/extract.out")
    [ "$unpacked" = "$input" ] ||
      { echo "compression: ${outputs[$i]} unpacks $unpacked bytes, not $input" >&2; exit 1; }
  else
    tool=${unpacks[$i]%% -dc *}
    eval "$tool -dc $(q "${outputs[$i]}")" | cmp -s - "$tar" ||
      { echo "compression: ${outputs[$i]} does not give back the tar" >&2; exit 1; }
  fi
done

echo "decompressing..." >&2
best_of_rounds "$runs" unpacks unpack_self_timed unpack_seconds

sizes=()
for ((i = 0; i < count; i++)); do sizes[$i]=$(stat -c %s "${outputs[$i]}"); done
find_row() {
  local i
  for ((i = 0; i < count; i++)); do [ "${names[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
gzip6=$(find_row "gzip -6")
gzip9=$(find_row "gzip -9")
# The gzip -d reference is the faster of the two gzip decompressions.
gunzip_seconds=$(awk -v a="${unpack_seconds[$gzip6]}" -v b="${unpack_seconds[$gzip9]}" \
  'BEGIN { print (a < b ? a : b) }')

{
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "tool" "size" "ratio" "comp MB/s" "dec MB/s" \
    "dec/gzip-d" "comp/gzip-6" "size/gzip-9"
  for ((i = 0; i < count; i++)); do
    awk -v name="${names[$i]}" -v size="${sizes[$i]}" -v input="$input" -v pack="${pack_seconds[$i]}" \
      -v unpack="${unpack_seconds[$i]}" -v gunzip="$gunzip_seconds" -v gzip6="${pack_seconds[$gzip6]}" \
      -v size9="${sizes[$gzip9]}" 'BEGIN {
        printf "%s\t%d\t%.4f\t%.1f\t%.1f\t%.2f\t%.2f\t%.4f\n", name, size, size / input,
          input / pack / 1e6, input / unpack / 1e6, gunzip / unpack, gzip6 / pack, size / size9
      }'
  done
} | column -t -s $'\t'
echo "(MB = 10^6 bytes of corpus contents; ratios against gzip measured in this run;" \
  "gzip -d = the faster of the two gzip decompressions)"

# The floors. A failure is reported, not fatal: the table is the result.
# They are set for the whole corpus: a part of it (thousands of small text
# files against one tar stream, say) measures something else.
if [ -n "$part" ]; then
  echo "SKIP: the floors hold for the whole corpus, not for --part $part"
  exit 0
fi
floor() {
  local verdict=$1
  shift
  echo "$verdict: $*"
}
for ((i = 0; i < count; i++)); do
  [[ ${names[$i]} == vekpack* ]] || continue
  [ "${names[$i]}" = "vekpack -m0" ] && continue
  # The floor holds for LZ decoding; PPMd blocks are measured only.
  [ "${names[$i]}" = "vekpack --format 4 -m3" ] && continue
  ratio=$(awk -v g="$gunzip_seconds" -v u="${unpack_seconds[$i]}" 'BEGIN { printf "%.2f", g / u }')
  verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 1.5 ? "PASS" : "FAIL") }')
  floor "$verdict" "${names[$i]} decodes at $ratio x gzip -d (floor 1.5)"
done
m3=$(find_row "vekpack -m3")
if [ "$m3" -ge 0 ]; then
  verdict=$([ "${sizes[$m3]}" -lt "${sizes[$gzip9]}" ] && echo PASS || echo FAIL)
  floor "$verdict" "vekpack -m3 output ${sizes[$m3]} bytes, gzip -9 ${sizes[$gzip9]} bytes (must be smaller)"
  ratio=$(awk -v g="${pack_seconds[$gzip6]}" -v p="${pack_seconds[$m3]}" 'BEGIN { printf "%.2f", g / p }')
  verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 0.5 ? "PASS" : "FAIL") }')
  floor "$verdict" "vekpack -m3 compresses at $ratio x gzip -6 (floor 0.5)"
else
  echo "SKIP: the vekpack -m3 floors (no -m3 in --methods)"
fi
