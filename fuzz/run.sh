#!/usr/bin/env bash
# run.sh TARGET|all SECONDS: builds the fuzz tree, makes the seed corpus,
# replays fuzz/regressions/TARGET and then fuzzes TARGET (each target for
# `all`) for SECONDS. Fails on any crash, leak, timeout or sanitizer report;
# the input that caused it is left in build/fuzz/artifacts/TARGET/.
# The corpus grown in build/fuzz/corpus/ is kept for the next run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=${VEK_FUZZ_BUILD:-$here/../build/fuzz}
targets=(fuzz_archive fuzz_encrypted fuzz_header50 fuzz_header15 fuzz_decode50 fuzz_decode50_mt fuzz_decode29
  fuzz_ppmd fuzz_filters fuzz_unicode_name fuzz_script fuzz_locale fuzz_html_text)

if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh TARGET|all SECONDS, TARGET one of:" >&2
  echo "  fuzz_archive fuzz_encrypted fuzz_header50 fuzz_header15 fuzz_decode50 fuzz_decode50_mt" >&2
  echo "  fuzz_decode29 fuzz_ppmd fuzz_filters fuzz_unicode_name fuzz_script fuzz_locale fuzz_html_text" >&2
  exit 2
fi
case $1 in
  all) ;;
  *)
    if [[ " ${targets[*]} " != *" $1 "* ]]; then
      echo "unknown target '$1' (${targets[*]} or all)" >&2
      exit 2
    fi
    targets=("$1")
    ;;
esac
seconds=$2

VEK_FUZZ_BUILD=$dir "$here/build.sh"
"$here/make_seeds.sh" "$dir" "$dir/seeds"

# Reports are wanted whole: stacks from UBSan too, and nothing recovers.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# A hang shows at any timeout; a short one fails slow inputs on a busy machine.
# A single allocation may exceed the memory limit: an entry may rightly claim
# the largest window, 2 GiB, whose untouched pages cost nothing; what the
# process really uses stays under the limit.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=2560 -timeout=60)

# The inputs that failed, small enough to be carried in a log, so that a
# failure seen only in a log can be replayed.
report_artifacts() {
  echo "== $1 failed; inputs in $2:"
  local file
  for file in "$2"/*; do
    [ -f "$file" ] || continue
    echo "$(basename "$file") ($(stat -c %s "$file") bytes)"
    if [ "$(stat -c %s "$file")" -le 8192 ]; then base64 -w 0 "$file"; echo; fi
  done
}

for target in "${targets[@]}"; do
  binary=$dir/fuzz/$target
  artifacts=$dir/artifacts/$target
  mkdir -p "$dir/corpus/$target" "$artifacts"
  mapfile -t kept < <(find "$here/regressions/$target" -type f ! -name '.*' 2>/dev/null | sort)
  if [ ${#kept[@]} -gt 0 ]; then
    echo "== $target: ${#kept[@]} regression inputs"
    "$binary" "${limits[@]}" "${kept[@]}"
  fi
  echo "== $target: fuzzing for ${seconds}s"
  if ! "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$dir/corpus/$target" "$dir/seeds/$target"; then
    report_artifacts "$target" "$artifacts"
    exit 1
  fi
done
