#!/bin/sh
# Screenshots of each dialog in English and Russian, for people to look at. Run under
# xvfb-run -s "-screen 0 1600x1000x24 -fbdir <folder>": dialogs_screens.sh <demo> <framebuffer> <out folder>
set -e
demo="$1"; framebuffer="$2"; out="$3"
mkdir -p "$out"
for lang in 1033 1049; do
    for dialog in message0 message4 wait about profile; do
        "$demo" --open "$dialog" --lang "$lang" --quit-after 2500 >/dev/null 2>&1 &
        pid=$!
        sleep 2
        python3 - "$framebuffer" "$out/$dialog-$lang.png" <<'PY'
import struct, sys, zlib
framebuffer, png = sys.argv[1:3]
data = open(framebuffer, "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, bpp, stride, ncolours = header[0], header[11], header[12], header[19]
pixels = data[header_size + 12 * ncolours:]
step = bpp // 8
width, height = 1000, 700
rows = b""
for y in range(height):
    line = pixels[y * stride: y * stride + step * width]
    rows += b"\0" + b"".join(bytes((line[i + 2], line[i + 1], line[i])) for i in range(0, len(line), step))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(png, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
        wait "$pid" || true
    done
done
