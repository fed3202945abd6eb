#!/bin/bash
# Extracting the corpus into an empty folder: a solid self-extractor against
# tar with gzip and with zstd, each round in turn, best of N.
#   bench/extract-speed.sh CORPUS SFX [ROUNDS]
# CORPUS is the folder of bench/make-corpus.sh after bench/compression.sh
# (packed/corpus.tar.6.gz and packed/corpus.tar.3.zst); SFX a console
# self-extractor of CORPUS/tree made with vekpack --sfx.
set -u
corpus=$1 sfx=$2 rounds=${3:-3}
out=$corpus/extract-speed.out
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
fresh() { rm -rf "$out" && mkdir "$out" && sync; }
declare -A best
for _ in $(seq "$rounds"); do
  for tool in sfx gz zst; do
    fresh
    case $tool in
      sfx) t=$(seconds "$sfx" -s2 "-d$out") ;;
      gz) t=$(seconds tar -xzf "$corpus/packed/corpus.tar.6.gz" -C "$out") ;;
      zst) t=$(seconds tar --zstd -xf "$corpus/packed/corpus.tar.3.zst" -C "$out") ;;
    esac
    if [ -z "${best[$tool]:-}" ] || (( $(echo "$t < ${best[$tool]}" | bc) )); then best[$tool]=$t; fi
  done
done
rm -rf "$out"
printf 'self-extractor %.2f s, tar -xzf %.2f s, tar --zstd -xf %.2f s\n' "${best[sfx]}" "${best[gz]}" "${best[zst]}"
printf 'speed vs tar -xzf: %.2f x, vs tar --zstd: %.2f x\n' \
  "$(echo "${best[gz]} / ${best[sfx]}" | bc -l)" "$(echo "${best[zst]} / ${best[sfx]}" | bc -l)"
