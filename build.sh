#!/usr/bin/env bash
# Builds one target (linux, win32, win64, or asan for the sanitizer build)
# or, without an argument, linux, win32 and win64. Products land in out/<target>/.
# VEK_TARGETS (CMake target names) limits what is built; it must include
# every installed program (vekpack, vek-sfx-con, vek-bench, and vek-sfx in
# the Windows trees).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

configure_args() {
  case "$1" in
    linux) ;;
    asan) echo "-DVEK_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo" ;;
    win32) echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-i686-w64-mingw32.cmake" ;;
    win64) echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-x86_64-w64-mingw32.cmake" ;;
    *) echo "unknown target '$1' (linux, win32, win64, asan)" >&2; return 1 ;;
  esac
}

build_target() {
  local target=$1 dir=$root/build/$1
  local args
  args=$(configure_args "$target")
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$dir" "${generator[@]}" $args >/dev/null
  fi
  # shellcheck disable=SC2086
  cmake --build "$dir" -j "$(nproc)" ${VEK_TARGETS:+--target $VEK_TARGETS}
  if [ "$target" != asan ]; then
    cmake --install "$dir" --prefix "$root/out/$target" --strip >/dev/null
  fi
}

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(linux win32 win64)
for t in "${targets[@]}"; do
  echo "== build $t"
  build_target "$t"
done
