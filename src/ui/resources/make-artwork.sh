#!/usr/bin/env bash
# Draws the module's artwork with ImageMagick: the icon (resource 100,
# vek-sfx.ico with 16, 32 and 48 pixel images) and the logo (resource 101,
# logo.bmp, a 93 x 302 panel of 256 colours for the left side of the main
# dialog; a palette keeps it at a third of the true-colour size).
# The outputs are committed, so a build needs no ImageMagick; run this again
# only to change the artwork.
#
# The emblem is an open box with an arrow rising out of it. It is drawn on a
# 48 x 48 grid, rendered large and scaled down for smooth edges.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The emblem on the 48 x 48 grid, as ImageMagick draw primitives.
# $1 box front, $2 inside and rim of the box, $3 arrow, $4 arrow outline.
emblem() {
  cat <<MVG
stroke none
fill $2
polygon 5,19 12,11 36,11 43,19
stroke $4
stroke-width 1.5
stroke-linejoin round
fill $3
polygon 19,30 19,15 11,15 24,2 37,15 29,15 29,30
stroke none
fill $1
polygon 5,19 43,19 40,44 8,44
fill $2
polygon 5,19 43,19 42.6,22 5.4,22
MVG
}
# Icon: the emblem on a transparent ground, 384 px scaled to each size.
{
  echo "viewbox 0 0 384 384"
  echo "affine 8 0 0 8 0 0"
  emblem '#2b6cb3' '#174a85' '#f5a623' '#8a5200'
} > "$work/icon.mvg"
convert -size 384x384 xc:none -draw "$(cat "$work/icon.mvg")" "$work/icon.png"
for size in 16 32 48; do
  convert "$work/icon.png" -filter Box -resize ${size}x${size} "$work/icon-$size.png"
done
convert "$work/icon-16.png" "$work/icon-32.png" "$work/icon-48.png" vek-sfx.ico

# Logo: a blue panel with a light band, the emblem in white and amber near
# the top, rendered at four times the size.
{
  echo "viewbox 0 0 372 1208"
  echo "stroke none"
  echo "fill rgba(255,255,255,0.10)"
  echo "polygon 0,900 372,700 372,780 0,980"
  echo "fill rgba(255,255,255,0.06)"
  echo "polygon 0,1020 372,820 372,860 0,1060"
  echo "push graphic-context"
  echo "affine 6 0 0 6 42 80"
  emblem '#ffffff' '#c9dcf2' '#f5a623' '#8a5200'
  echo "pop graphic-context"
} > "$work/logo.mvg"
convert -size 372x1208 gradient:'#103b6e'-'#2f7fc6' -draw "$(cat "$work/logo.mvg")" \
  -filter Box -resize 93x302\! -alpha off -colors 256 -type Palette BMP3:logo.bmp
