#!/usr/bin/env bash
# Assembles the 200 MiB benchmark corpus from real files that a Debian build
# machine of this project has (scripts/install-deps.sh installs the tools):
#
#   text      man pages and documentation (decompressed), C and C++ headers
#   programs  x86-64 Linux programs and libraries, x86-64 Windows DLLs (Wine's)
#   images    PNG, JPEG and SVG pictures converted to uncompressed PPM and BMP
#   audio     licence texts spoken by espeak-ng, as WAV
#
# Each kind fills a fixed share, files taken in bytewise-sorted order and the
# last one cut to fit, so the same machine gives the same bytes. The corpus
# is a folder tree, as an installer would carry it; --tar also writes one
# tar of it (fixed order, owners, modes and times) for tools that take one
# stream.
#
#   bench/make-corpus.sh [--tar] OUTPUT_DIR   -> OUTPUT_DIR/tree, OUTPUT_DIR/corpus.tar
# No pipefail: a share that is full stops reading its list, and the lister
# is then ended by a broken pipe by design.
set -eu
export LC_ALL=C

make_tar=0
if [ "${1:-}" = "--tar" ]; then
  make_tar=1
  shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--tar] OUTPUT_DIR" >&2; exit 2; }
output=$1
for tool in gzip convert rsvg-convert espeak-ng tar; do
  command -v "$tool" >/dev/null || { echo "make-corpus: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

mib=$((1024 * 1024))

mkdir -p "$output"
tree=$output/tree
building=$output/tree.building
rm -rf "$building"
mkdir -p "$building"

# Regular files below the given folders whose names match any of the
# patterns (find expressions after "--"), NUL-separated and sorted bytewise.
list_files() {
  local folders=()
  while [ "$1" != "--" ]; do
    [ -d "$1" ] && folders+=("$1")
    shift
  done
  shift
  [ ${#folders[@]} -eq 0 ] && return 0
  find "${folders[@]}" -type f \( "$@" \) -print0 2>/dev/null | sort -z
}

# The share being filled: its folder in the tree, the source folder whose
# names it keeps, and the bytes still wanted.
share_dir=""
share_root=""
left=0

start_share() {
  share_dir=$building/$1
  share_root=$3
  left=$(($2 * mib))
  mkdir -p "$share_dir"
}

end_share() {
  if [ "$left" -gt 0 ]; then
    echo "make-corpus: $1 is $left bytes short of $2 MiB on this machine" >&2
    exit 1
  fi
}

# Counts finished output files against the share in order, cutting the one
# that fills it and deleting those after it; empty outputs are dropped.
account() {
  local outputs=("$@") sizes=() i
  [ $# -eq 0 ] && return 0
  mapfile -t sizes < <(stat -c %s -- "${outputs[@]}")
  for ((i = 0; i < $#; i++)); do
    if [ "$left" -eq 0 ] || [ "${sizes[$i]}" -eq 0 ]; then
      rm -f -- "${outputs[$i]}"
    elif [ "${sizes[$i]}" -ge "$left" ]; then
      truncate -s "$left" -- "${outputs[$i]}"
      left=0
    else
      left=$((left - sizes[i]))
    fi
  done
}

# True when the file starts with `magic` (no NUL in it); shell built-ins
# only, as thousands of files are looked at.
has_magic() {
  local magic=$1 head=""
  IFS= read -r -d '' -n "${#magic}" head <"$2" 2>/dev/null || true
  [ "$head" = "$magic" ]
}

# Whether a listed file belongs to a share of this kind.
accepts() {
  case $1 in
    elf) has_magic $'\177ELF' "$2" ;;
    windows) has_magic MZ "$2" ;;
    *) true ;;
  esac
}

# Copies the files (names relative to the share's root) into the share,
# decompressing .gz files for kind gunzip; prints nothing, leaves the outputs
# in the order of the names.
place_files() {
  local kind=$1
  shift
  (cd "$share_root" && cp --parents -t "$share_dir" -- "$@") 2>/dev/null || true
  [ "$kind" = gunzip ] || return 0
  local packed=() name
  for name in "$@"; do
    [[ $name == *.gz ]] && [ -f "$share_dir/$name" ] && packed+=("$share_dir/$name")
  done
  [ ${#packed[@]} -eq 0 ] && return 0
  gzip -dq -- "${packed[@]}" 2>/dev/null || true
  # What did not decompress does not count.
  rm -f -- "${packed[@]}"
}

# fill_files NAME MIB ROOT KIND: fills the share NAME (a folder of the tree)
# with MIB mebibytes of the files listed on stdin (NUL-separated, below
# ROOT), in chunks so that thousands of small files cost few processes.
# KIND: copy, gunzip (.gz files decompressed), elf or windows (programs).
fill_files() {
  start_share "$@"
  local kind=$4 source names outputs name
  local -A seen=()
  while [ "$left" -gt 0 ]; do
    names=()
    while [ ${#names[@]} -lt 256 ] && IFS= read -r -d '' source; do
      accepts "$kind" "$source" && names+=("${source#"$share_root"/}")
    done
    [ ${#names[@]} -eq 0 ] && break
    place_files "$kind" "${names[@]}"
    outputs=()
    for name in "${names[@]}"; do
      [ "$kind" = gunzip ] && name=${name%.gz}
      # A page may come both packed and plain: it counts once.
      [ -z "${seen[$name]:-}" ] && [ -f "$share_dir/$name" ] || continue
      seen[$name]=1
      outputs+=("$share_dir/$name")
    done
    account "${outputs[@]}"
  done
  end_share "$1" "$2"
}

# Where `source` goes in the share's folder (in `dest`), with `suffix`
# appended; its folder is made.
destination_of() {
  dest=$share_dir/${1#"$share_root"/}$2
  mkdir -p -- "${dest%/*}"
}

# Pictures keep their colours on white where they were transparent. The
# picture is read from `input`, a file name with an optional format prefix.
convert_picture() {
  local source=$1 input=$2 format=$3 suffix=$4
  destination_of "$source" "$suffix"
  if convert "$input" -background white -alpha remove -alpha off -depth 8 "$format:$dest" 2>/dev/null; then
    account "$dest"
  else
    rm -f -- "$dest"
  fi
}

# PNGs of at least 128 by 128 pixels (small icons say little about
# pictures) become PPM, JPEGs become BMP.
picture_file() {
  case $1 in
    *.[jJ][pP][gG] | *.[jJ][pP][eE][gG])
      convert_picture "$1" "$1" bmp3 .bmp </dev/null
      return
      ;;
  esac
  has_magic $'\211PNG' "$1" || return 0
  local size
  read -r -a size < <(od -An -tu1 -j16 -N8 -- "$1")
  [ ${#size[@]} -eq 8 ] || return 0
  local width=$(((size[0] << 24) | (size[1] << 16) | (size[2] << 8) | size[3]))
  local height=$(((size[4] << 24) | (size[5] << 16) | (size[6] << 8) | size[7]))
  [ $((width * height)) -ge $((128 * 128)) ] || return 0
  convert_picture "$1" "$1" ppm .ppm </dev/null
}

# Vector pictures are drawn 256 pixels wide (convert alone would draw them
# at their nominal size, 16 pixels for many icons).
drawing_file() {
  local drawn=$output/drawing.png
  rsvg-convert -w 256 -a -b white -o "$drawn" -- "$1" </dev/null 2>/dev/null || return 0
  convert_picture "$1" "png:$drawn" bmp3 .bmp </dev/null
  rm -f -- "$drawn"
}

# The first 1500 bytes of a text, spoken in turn by these voices and speeds.
voices=("en 175" "en-us 150" "en+f3 190" "en-gb-x-rp 160")
spoken=0
speech_file() {
  local voice speed
  read -r voice speed <<<"${voices[$((spoken % ${#voices[@]}))]}"
  spoken=$((spoken + 1))
  destination_of "$1" .wav
  if head -c 1500 -- "$1" | espeak-ng -v "$voice" -s "$speed" -w "$dest" --stdin 2>/dev/null; then
    account "$dest"
  else
    rm -f -- "$dest"
  fi
}

# fill_made NAME MIB ROOT MAKER: like fill_files, one output at a time made
# by the function MAKER from each listed file.
fill_made() {
  start_share "$@"
  local maker=$4 source
  while [ "$left" -gt 0 ] && IFS= read -r -d '' source; do
    "$maker" "$source"
  done
  end_share "$1" "$2"
}

man=/usr/share/man
# Debian's pages (compressed; other pages are generated in bulk), English
# first, then the translations.
{
  list_files "$man"/man* -- -name '*.gz'
  list_files "$man" -- -name '*.gz' -not -path "$man/man*"
} | fill_files text/man 32 "$man" gunzip
list_files /usr/share/doc -- -name '*.gz' -o -name copyright -o -name '*.txt' -o -name '*.md' \
  -o -name '*.html' -o -name 'README*' | fill_files text/doc 12 /usr/share/doc gunzip
list_files /usr/include -- -name '*' | fill_files text/include 36 /usr/include copy

# Programs above 8 MiB are passed over, so that no single one fills a share.
list_files /usr/bin -- -size -8193k | fill_files programs/bin 24 /usr/bin elf
list_files /usr/lib/x86_64-linux-gnu -- -name '*.so*' -size -8193k -not -path '*/wine/*' |
  fill_files programs/lib 26 /usr/lib/x86_64-linux-gnu elf
wine=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
list_files "$wine" -- \( -iname '*.dll' -o -iname '*.exe' \) -size -8193k |
  fill_files programs/windows 20 "$wine" windows

# Screenshots, diagrams and photos first, then large icons, then drawings.
list_files /usr/share -- \( -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' \) \
  -not -path '/usr/share/icons/*' | fill_made images/pictures 18 /usr/share picture_file
list_files /usr/share/icons -- -iname '*.png' -size +2k | fill_made images/icons 8 /usr/share/icons picture_file
list_files /usr/share -- -iname '*.svg' | fill_made images/drawings 4 /usr/share drawing_file

list_files /usr/share/common-licenses -- -name '*' | fill_made audio 20 /usr/share/common-licenses speech_file

rm -rf "$tree"
mv "$building" "$tree"
files=$(find "$tree" -type f | wc -l)
bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
digest=$(cd "$tree" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
echo "$tree: $files files, $bytes bytes, contents $digest"

if [ "$make_tar" -eq 1 ]; then
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 --mode=u=rwX,go=rX \
    --format=gnu -cf "$output/corpus.tar.building" -C "$tree" .
  mv "$output/corpus.tar.building" "$output/corpus.tar"
  echo "$output/corpus.tar: $(stat -c %s "$output/corpus.tar") bytes"
fi
