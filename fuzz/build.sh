#!/usr/bin/env bash
# Builds the fuzz targets, the seed cutter and vekpack in a clang tree with
# libFuzzer, AddressSanitizer and UBSan: build/fuzz/ (or $VEK_FUZZ_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${VEK_FUZZ_BUILD:-$root/build/fuzz}

if [ ! -f "$dir/CMakeCache.txt" ]; then
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_FUZZ=ON -DVEK_SANITIZE=ON -DVEK_TESTS=OFF >/dev/null
fi
# The fuzz targets, as fuzz/CMakeLists.txt names them.
targets=(fuzz_archive fuzz_encrypted fuzz_header50 fuzz_header15 fuzz_decode50 fuzz_decode50_mt fuzz_decode29 fuzz_ppmd
  fuzz_filters fuzz_unicode_name fuzz_script fuzz_locale fuzz_html_text)
cmake --build "$dir" -j "${VEK_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}" packed_areas hand_streams hand_streams29 vekpack
