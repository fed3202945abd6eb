#!/bin/bash
# Decoding speed of one file's packed forms, in one table: our method 5.0
# decoder (vekpack -m3, one entry) on 1 and 2 threads against gzip -d,
# libdeflate-gunzip and igzip -d (all three on the same gzip -6 file, igzip
# also on its own), zstd -d (-3) and xz -d (-6), one thread each, as ratios
# to gzip -d. Peers decode to /dev/null, best of ROUNDS, in rounds; ours is
# vek-bench decode (median of its runs, packed data and output in memory).
#   bench/decode-speed.sh --vekpack VEKPACK --vek-bench VEK_BENCH FILE [ROUNDS]
# Run it under `taskset -c 0,1` to model a machine of two cores.
set -euo pipefail
usage() { echo "usage: $0 --vekpack VEKPACK --vek-bench VEK_BENCH FILE [ROUNDS]" >&2; exit 2; }
vekpack= bench=
while [ $# -gt 0 ]; do
  case $1 in
    --vekpack) vekpack=$2; shift 2 ;;
    --vek-bench) bench=$2; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ -n "$vekpack" ] && [ -n "$bench" ] && [ $# -ge 1 ] || usage
file=$1 rounds=${2:-3}
for tool in gzip igzip libdeflate-gunzip zstd xz bc; do
  command -v $tool >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$(stat -c %s "$file")
"$vekpack" create -q -m 3 "$work/file.vek" "$file"
gzip -6 -c "$file" >"$work/file.gz"
igzip -c "$file" >"$work/file.igz.gz"
zstd -q -3 -c "$file" >"$work/file.zst"
xz -6 -T1 -c "$file" >"$work/file.xz"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null || { echo "$0: failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
# vek-bench prints MB/s over the unpacked bytes: back to seconds.
ours() {
  local speed
  speed=$("$bench" decode "$work/file.vek" --threads "$1" | awk '$1 == "decode" { print $2 }')
  [ -n "$speed" ] || { echo "$0: vek-bench decode failed" >&2; exit 1; }
  echo "$size / ($speed * 1000000)" | bc -l
}
rows=(vek-1-thread vek-2-threads gzip-d libdeflate-gunzip igzip-d igzip-d-own zstd-d xz-d)
declare -A best
for _ in $(seq "$rounds"); do
  for row in "${rows[@]}"; do
    case $row in
      vek-1-thread) t=$(ours 1) ;;
      vek-2-threads) t=$(ours 2) ;;
      gzip-d) t=$(seconds gzip -d -c "$work/file.gz") ;;
      libdeflate-gunzip) t=$(seconds libdeflate-gunzip -c "$work/file.gz") ;;
      igzip-d) t=$(seconds igzip -d -c "$work/file.gz") ;;
      igzip-d-own) t=$(seconds igzip -d -c "$work/file.igz.gz") ;;
      zstd-d) t=$(seconds zstd -q -d -c "$work/file.zst") ;;
      xz-d) t=$(seconds xz -d -T1 -c "$work/file.xz") ;;
    esac
    if [ -z "${best[$row]:-}" ] || (( $(echo "$t < ${best[$row]}" | bc) )); then best[$row]=$t; fi
  done
done

printf '%s: %d bytes, best of %d\n' "$file" "$size" "$rounds"
printf '%-20s %10s %10s %12s\n' decoder seconds MB/s 'vs gzip -d'
for row in "${rows[@]}"; do
  printf '%-20s %10.3f %10.1f %11.2fx\n' "$row" "${best[$row]}" \
    "$(echo "$size / ${best[$row]} / 1000000" | bc -l)" "$(echo "${best[gzip-d]} / ${best[$row]}" | bc -l)"
done
printf 'vek 1 thread vs igzip -d: %.2fx; 2 threads vs 1: %.2fx\n' \
  "$(echo "${best[igzip-d]} / ${best[vek-1-thread]}" | bc -l)" \
  "$(echo "${best[vek-1-thread]} / ${best[vek-2-threads]}" | bc -l)"
