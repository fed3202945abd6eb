#!/usr/bin/env bash
# make_seeds.sh BUILD_DIR OUT_DIR: makes the seed corpora with the tree's
# own vekpack and tools: OUT_DIR/fuzz_archive holds small archives of every
# kind vekpack writes, OUT_DIR/fuzz_decode50 and OUT_DIR/fuzz_decode29 the
# packed data of their compressed entries of either method plus streams
# built by hand, OUT_DIR/fuzz_header50 and fuzz_header15 the headers of the
# plain archives as records, and the other targets' folders inputs of their
# own. Compressed archives are left out when vekpack cannot compress yet.
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
vekpack=$build/tools/vekpack/vekpack
cutter=$build/fuzz/packed_areas
export SOURCE_DATE_EPOCH=1700000000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
targets=(fuzz_archive fuzz_encrypted fuzz_header50 fuzz_header15 fuzz_decode50 fuzz_decode50_mt fuzz_decode29 fuzz_ppmd
  fuzz_filters fuzz_unicode_name fuzz_script fuzz_locale fuzz_html_text)
for target in "${targets[@]}"; do
  rm -rf "${out:?}/$target"
  mkdir -p "$out/$target"
done

# The input tree: text that compresses, bytes that do not, machine code for
# the x86 filter, an empty file, nested folders, links.
tree=$work/tree
mkdir -p "$tree/docs/deep/er" "$tree/bin" "$tree/empty-folder"
for i in $(seq 1 50); do echo "line $i: the quick brown fox jumps over the lazy dog $((i % 7))"; done >"$tree/docs/readme.txt"
cp "$tree/docs/readme.txt" "$tree/docs/deep/copy.txt"
head -c 700 /dev/urandom >"$tree/docs/deep/er/noise.bin"
head -c 7000 "$vekpack" | tail -c 3000 >"$tree/bin/code.exe"
printf 'short' >"$tree/bin/tiny.dat"
: >"$tree/empty.txt"
awk 'BEGIN { for (i = 0; i < 800; i++) printf "%c%c%c%c", i % 256, (i * 3) % 256, (i * 7) % 256, 0 }' >"$tree/bin/table.raw"
ln -s docs/readme.txt "$tree/link-to-readme"
ln "$tree/docs/readme.txt" "$tree/docs/hard-readme.txt"
printf 'Path=C:\\Program Files\\Example\nSetup=setup.exe /q\nSilent=1\nTitle=Seed \xc3\xa9\xe2\x82\xac\n' >"$work/comment.txt"
printf 'alternate stream bytes' >"$work/stream.bin"
head -c 120 /dev/urandom >"$work/acl.bin"
printf 'MZ fake module: only its bytes matter to the reader\n' >"$work/module.exe"
head -c 1000 /dev/zero >>"$work/module.exe"

made=0
# pack NAME OPTION... -- PATH... (into fuzz_archive, or $seeds)
pack() {
  local name=$1 options=() seeds=${seeds:-fuzz_archive}
  shift
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  if "$vekpack" create -q "${options[@]}" "$out/$seeds/$name" "$@" >"$work/pack.log" 2>&1; then
    made=$((made + 1))
  else
    echo "make_seeds: vekpack refused $name: $(head -n 1 "$work/pack.log")"
  fi
}

pack stored.vek -m 0 -- "$tree"
pack one-file.vek -m 0 -- "$tree/docs/readme.txt"
pack comment-blake.vek -m 0 --comment "$work/comment.txt" --hash blake2sp --times mca -- "$tree/docs"
pack unix.vek -m 0 --host unix --unix-times --owner -- "$tree/bin" "$tree/link-to-readme"
pack extras.vek -m 0 --add-stream docs/readme.txt:extra=$work/stream.bin \
  --add-acl docs/readme.txt=$work/acl.bin --file-version bin/tiny.dat=7 -- "$tree"
pack sfx.exe -m 0 --sfx "$work/module.exe" --comment "$work/comment.txt" -- "$tree/bin/tiny.dat"
pack dedup.vek -m 0 --dedup -- "$tree/docs"
# The older block format: Unicode names, extended times, comment block.
mkdir -p "$tree/docs/имена"
printf 'named in Cyrillic' >"$tree/docs/имена/файл.txt"
pack old.vek --format 4 --comment "$work/comment.txt" --times mca -- "$tree/docs" "$tree/bin"
pack old-unix.vek --format 4 --host unix --solid -- "$tree/docs" "$tree/link-to-readme"
pack old-sfx.exe --format 4 --sfx "$work/module.exe" -- "$tree/bin/tiny.dat"

compressed=()
if "$vekpack" create -q -m 1 "$work/probe.vek" "$tree/bin/tiny.dat" >/dev/null 2>&1; then
  for level in 1 2 3 4 5; do
    pack "m$level.vek" -m "$level" -- "$tree"
    compressed+=("m$level.vek")
  done
  pack solid.vek -m 3 --solid --dict 128K -- "$tree/docs" "$tree/bin"
  pack comment-m5.vek -m 5 --comment "$work/comment.txt" --hash blake2sp -- "$tree/docs"
  pack delta.vek -m 3 --filter delta:4 -- "$tree/bin/table.raw"
  pack e8e9.vek -m 3 --filter e8e9 -- "$tree/bin/code.exe"
  pack sfx-m3.exe -m 3 --sfx "$work/module.exe" --add-stream docs/readme.txt:extra=$work/stream.bin -- "$tree"
  compressed+=(solid.vek comment-m5.vek delta.vek e8e9.vek sfx-m3.exe)
else
  echo "make_seeds: this vekpack does not compress (or failed); only stored archives"
fi

# The older format's own method, once vekpack writes it.
compressed29=()
if "$vekpack" create -q --format 4 -m 3 "$work/probe4.vek" "$tree/bin/tiny.dat" >/dev/null 2>&1; then
  for level in 1 3 5; do
    pack "old-m$level.vek" --format 4 -m "$level" -- "$tree"
    compressed29+=("old-m$level.vek")
  done
  pack old-solid.vek --format 4 -m 3 --solid -- "$tree/docs" "$tree/bin"
  # Every file in PPMd blocks, the model going on across the solid stream.
  pack old-ppmd.vek --format 4 -m 3 --ppmd --solid -- "$tree/docs" "$tree/bin"
  compressed29+=(old-solid.vek old-ppmd.vek)
else
  echo "make_seeds: this vekpack does not compress the older format; no older-format packed areas"
fi

# Encrypted with the fuzz target's password; one derivation step keeps
# each input cheap.
encrypted=(--password fuzz --kdf 0)
seeds=fuzz_encrypted
pack data.vek "${encrypted[@]}" -m 0 --comment "$work/comment.txt" -- "$tree/docs" "$tree/bin/tiny.dat"
pack headers.vek "${encrypted[@]}" -m 0 --encrypt-headers --comment "$work/comment.txt" -- "$tree/docs"
pack blake-mac.vek "${encrypted[@]}" -m 0 --hash blake2sp --add-stream docs/readme.txt:extra=$work/stream.bin -- "$tree"
if [ ${#compressed[@]} -gt 0 ]; then
  pack solid.vek "${encrypted[@]}" -m 3 --solid --encrypt-headers -- "$tree/docs" "$tree/bin"
fi
unset seeds

cuts=0
for archive in "${compressed[@]}"; do
  [ -f "$out/fuzz_archive/$archive" ] || continue
  n=$("$cutter" "$out/fuzz_archive/$archive" "$out/fuzz_decode50/${archive%.*}")
  cuts=$((cuts + n))
done

for archive in "${compressed29[@]}"; do
  [ -f "$out/fuzz_archive/$archive" ] || continue
  n=$("$cutter" "$out/fuzz_archive/$archive" "$out/fuzz_decode29/${archive%.*}" 29)
  cuts=$((cuts + n))
done

# Streams built symbol by symbol, and bytes that are hardly a stream.
"$build/fuzz/hand_streams29" "$out/fuzz_decode29"
printf '\x00\x01\x00\x00\x00\x00\x00\x00' >"$out/fuzz_decode29/bytes-zero"
printf '\x00\x01\x00\x00\x80\x00\x00\x00\x00\x00' >"$out/fuzz_decode29/bytes-model-header"
"$build/fuzz/hand_streams" "$out/fuzz_decode50"
printf '\x00\x00\x00\x00' >"$out/fuzz_decode50/bytes-empty"
printf '\x10\x00\x00\x00\x00' >"$out/fuzz_decode50/bytes-zero"
printf '\x00\x01\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff' >"$out/fuzz_decode50/bytes-ones"

# The two-thread decoder needs entries of several blocks, each handed out
# with at least 1 KiB of data, to run more than one block per pass.
cp "$out/fuzz_decode50"/* "$out/fuzz_decode50_mt/"
if [ ${#compressed[@]} -gt 0 ]; then
  big=$work/big
  mkdir -p "$big"
  for i in $(seq 1 3000); do echo "line $i: $((i * 7919 % 10007)) the quick brown fox $((i % 13)) jumps"; done >"$big/lines.txt"
  head -c 300000 "$vekpack" >"$big/code.bin"
  for level in 1 4; do
    seeds=fuzz_decode50_mt pack "blocks-m$level.vek" -m "$level" --filter e8e9 -- "$big"
    n=$("$cutter" "$out/fuzz_decode50_mt/blocks-m$level.vek" "$out/fuzz_decode50_mt/blocks-m$level")
    cuts=$((cuts + n))
    rm -f "$out/fuzz_decode50_mt/blocks-m$level.vek"
  done
fi

# Text-model blocks: headers of several orders, sizes and escape bytes,
# then coded bytes; zeros decode long runs of the likeliest symbol.
ppmd=$out/fuzz_ppmd
{ printf '\xa1\x00'; head -c 64 /dev/zero; } >"$ppmd/order2-zeros"
{ printf '\xa5\x01'; head -c 400 /dev/urandom; } >"$ppmd/order6-noise"
{ printf '\xbf\x02'; head -c 400 /dev/urandom; } >"$ppmd/order64-noise"
{ printf '\xef\x00\x41'; head -c 16 /dev/zero; head -c 300 /dev/urandom; } >"$ppmd/order16-escape"
# The headers of every archive without a module in front, checksums and
# sizes dropped, for the header targets.
for archive in "$out"/fuzz_archive/*.vek; do
  format=$("$here/header_records.py" "$archive" "$work/records")
  mv "$work/records" "$out/fuzz_header$format/$(basename "${archive%.*}")"
done

# Filters on their own: each 5.0 kind over machine code at an odd file
# offset, and each standard 2.9 transform with registers that fit it.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
filters=$out/fuzz_filters
for kind in 0 1 2 3; do
  { printf "\\x00\\x0$kind\\x03$(le32 12345)"; cat "$tree/bin/code.exe"; } >"$filters/v50-kind$kind"
done
for kind in 1 2 3 4 5 6; do
  # R0 channels (or width + 3), R1 the red position, R4 the length, R6 the offset.
  registers="$(le32 12)$(le32 1)$(le32 0)$(le32 0)$(le32 3000)$(le32 0)$(le32 4096)"
  { printf "\\x01\\x00\\x00\\x0$kind$registers"; cat "$tree/bin/code.exe"; } >"$filters/v29-kind$kind"
done

# Compact Unicode names: output size (0xFF for the largest), narrow name,
# zero, then the high byte and the coded characters.
names=$out/fuzz_unicode_name
printf '\xffname.txt\x00\x04\x55\x10\x11\x12\x13' >"$names/high-bytes"
printf '\xffnarrow-name.txt\x00\x00\xc0\x85\x10\x2e\x00' >"$names/from-narrow"
printf '\x08long-narrow-name\x00\x04\xaa\x41\x04\x42\x04\x43\x04\x44\x04' >"$names/whole-small-buffer"

# Scripts, descriptions and translation blocks.
python3 "$here/text_seeds.py" "$out"
echo "make_seeds: $made archives, $cuts packed areas"
