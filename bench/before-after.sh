#!/bin/bash
# Extraction speed of two builds of the module on the same data in one run,
# each against the same peers: a solid self-extractor of the corpus against
# tar -xzf, and the extraction engine in test mode (vek-bench extract)
# against gzip -d. Rounds alternate the tools; each figure is the best of
# its rounds.
#   bench/before-after.sh OLD NEW CORPUS [ROUNDS]
# OLD and NEW are folders holding vek-sfx-con and vek-bench (out/linux of
# two checkouts). CORPUS is the folder of bench/make-corpus.sh with
# packed/corpus.m3.vek (vekpack create -m 3 --solid of CORPUS/tree) and
# packed/corpus.tar.6.gz (gzip -6 of CORPUS/corpus.tar).
set -u
old=$1 new=$2 corpus=$3 rounds=${4:-5}
archive=$corpus/packed/corpus.m3.vek
gz=$corpus/packed/corpus.tar.6.gz
for f in "$old/vek-sfx-con" "$new/vek-sfx-con" "$old/vek-bench" "$new/vek-bench" "$archive" "$gz"; do
  [ -e "$f" ] || { echo "before-after: $f is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A self-extractor without a translation block is the module followed by
# the archive.
for side in old new; do
  dir=${!side}
  cat "$dir/vek-sfx-con" "$archive" > "$work/$side.sfx"
  chmod +x "$work/$side.sfx"
done

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
out=$work/out
fresh() { rm -rf "$out" && mkdir "$out" && sync; }
declare -A best
keep() { if [ -z "${best[$1]:-}" ] || (( $(echo "$2 < ${best[$1]}" | bc) )); then best[$1]=$2; fi; }
for _ in $(seq "$rounds"); do
  for tool in old-sfx new-sfx tar-gz; do
    fresh
    case $tool in
      old-sfx) keep "$tool" "$(seconds "$work/old.sfx" -s2 "-d$out")" ;;
      new-sfx) keep "$tool" "$(seconds "$work/new.sfx" -s2 "-d$out")" ;;
      tar-gz) keep "$tool" "$(seconds tar -xzf "$gz" -C "$out")" ;;
    esac
  done
  keep old-engine "$(seconds "$old/vek-bench" extract "$archive" --threads 1)"
  keep new-engine "$(seconds "$new/vek-bench" extract "$archive" --threads 1)"
  keep gzip-d "$(seconds sh -c "gzip -dc '$gz' > /dev/null")"
done
ratio() { echo "$1 / $2" | bc -l; }
echo "best of $rounds rounds, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'extract into a folder: old %.2f s, new %.2f s, tar -xzf %.2f s\n' \
  "${best[old-sfx]}" "${best[new-sfx]}" "${best[tar-gz]}"
printf '  speed vs tar -xzf: old %.2f x, new %.2f x; new/old %.3f\n' \
  "$(ratio "${best[tar-gz]}" "${best[old-sfx]}")" "$(ratio "${best[tar-gz]}" "${best[new-sfx]}")" \
  "$(ratio "${best[old-sfx]}" "${best[new-sfx]}")"
printf 'engine in test mode: old %.2f s, new %.2f s, gzip -d %.2f s\n' \
  "${best[old-engine]}" "${best[new-engine]}" "${best[gzip-d]}"
printf '  speed vs gzip -d: old %.2f x, new %.2f x; new/old %.3f\n' \
  "$(ratio "${best[gzip-d]}" "${best[old-engine]}")" "$(ratio "${best[gzip-d]}" "${best[new-engine]}")" \
  "$(ratio "${best[old-engine]}" "${best[new-engine]}")"
