#!/bin/sh
# Renders the bitmaps kept beside their SVG sources: the desktop icons, the pointer
# and the two About box pictures. Needs rsvg-convert (librsvg2-bin) and ImageMagick;
# the About banner's lettering uses the fonts "URW Gothic" and "DejaVu Sans".
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" icons/ondavia.svg -o "icons/png/ondavia-$size.png"
done

rsvg-convert -w 32 -h 32 cursors/hand.svg -o cursors/hand.png

# The About pictures are 24-bit RGB on black: no alpha channel, no palette.
rsvg-convert about/banner.svg -o "$tmp/banner.png"
rsvg-convert -w 52 -h 52 icons/ondavia.svg -o "$tmp/icon.png"
convert "$tmp/banner.png" "$tmp/icon.png" -geometry +14+10 -composite \
    -background black -alpha remove -alpha off PNG24:about/banner.png
rsvg-convert about/ok.svg -o "$tmp/ok.png"
convert "$tmp/ok.png" -background black -alpha remove -alpha off PNG24:about/ok.png
