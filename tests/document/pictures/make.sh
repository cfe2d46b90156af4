#!/bin/sh
# Writes the picture fixtures of the bounded picture reader's tests with the
# tools people make such files with, so that the reader is held to their
# output: ImageMagick, Pillow and libjpeg-turbo's cjpeg/djpeg (Debian packages
# imagemagick, python3-pil, libjpeg-turbo-progs). Run by hand in this folder;
# the outputs are committed.
#
# source.png: 24 x 16, 24 colours in blocks of 4 x 4, each colour distinct:
# lossless files of it decode to the same pixels, and ImageMagick writes a
# palette BMP of more than 16 colours run-length coded.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
from PIL import Image
im = Image.new('RGB', (24, 16))
for y in range(16):
    for x in range(24):
        i = x // 4 + 6 * (y // 4)
        im.putpixel((x, y), (i * 10 % 256, (i * 37 + 20) % 256, 255 - i * 9))
im.save('source.png')
# An icon whose picture is a PNG, as Pillow writes icons.
im.save('pillow.ico', sizes=[(24, 16)])
PY
convert=/usr/bin/convert
$convert source.png -type Palette bmp3:magick-rle8.bmp
$convert source.png magick.ico
$convert source.png -colorspace CMYK -quality 95 magick-cmyk.jpg
$convert source.png ppm:- >source.ppm
cjpeg -arithmetic -outfile cjpeg-arithmetic.jpg source.ppm
cjpeg -arithmetic -progressive -outfile cjpeg-progressive-arithmetic.jpg source.ppm
cjpeg -restart 1 -outfile cjpeg-restart.jpg source.ppm
# Sequential, one scan for each colour component.
printf '0;\n1;\n2;\n' >scans.txt
cjpeg -scans scans.txt -outfile cjpeg-separate-scans.jpg source.ppm
rm source.ppm scans.txt
# What libjpeg-turbo's own decoder makes of them, pixel for pixel.
for f in cjpeg-arithmetic cjpeg-progressive-arithmetic cjpeg-restart cjpeg-separate-scans; do
    djpeg -outfile "$f.ppm" "$f.jpg"
done
# A drawing, compressed as the "svgz" kind is.
printf '%s\n' '<svg xmlns="http://www.w3.org/2000/svg" width="12" height="8">' \
    '<rect width="12" height="8" fill="#ffffff"/><rect width="6" height="8" fill="#000000"/></svg>' |
    gzip -9n >halves.svgz
