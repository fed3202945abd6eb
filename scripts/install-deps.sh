#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those
# that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ make
  googletest                      # sources, built for every target
  zlib1g-dev                      # the CRC-32 peer of vek-bench (Linux only)
  mingw-w64                       # i686 and x86_64 Windows cross compilers
  wine64                          # runs the x86_64 Windows tests
  xvfb x11-apps imagemagick       # screen checks of the dialogs
  python3                         # the GUI tests' runner
  osslsigncode openssl            # vekpack sign, and the signed self-extractor tests with a throwaway certificate
  procps e2fsprogs                # ps and chattr: the elevation tests lock a folder and read a copy's arguments
  fonts-wqy-microhei              # CJK glyphs for the Chinese texts
  locales                         # the zh_CN locale of the GUI tests (code page 936)
  tzdata                          # time zones of the local-time tests
  clang libclang-rt-14-dev        # fuzz targets: libFuzzer comes with clang's runtime libraries
  gzip bzip2 zstd xz-utils tar    # the compression benchmark's peers and its corpus tar
  isal libdeflate-tools           # igzip and libdeflate-gunzip: decoding speed peers
  espeak-ng                       # speech for the corpus's audio
  librsvg2-bin                    # lets convert read SVG pictures for the corpus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
