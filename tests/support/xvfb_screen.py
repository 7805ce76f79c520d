#!/usr/bin/env python3
"""Reads the screen of an Xvfb started with -fbdir (its Xvfb_screen0 file, an XWD image) and
writes it, or a part of it, as a PNG file.

  xvfb_screen.py FRAMEBUFFER OUT.png [LEFT TOP WIDTH HEIGHT]
"""
import hashlib
import struct
import sys
import time
import zlib


def read_screen(framebuffer):
    data = open(framebuffer, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bpp, stride, ncolours = header[11], header[12], header[19]
    return data[header_size + 12 * ncolours:], width, height, stride, bpp // 8


def write_png(framebuffer, png, rect=None):
    pixels, width, height, stride, step = read_screen(framebuffer)
    left, top, w, h = rect or (0, 0, width, height)
    rows = bytearray()
    for y in range(top, min(top + h, height)):
        line = pixels[y * stride + step * left: y * stride + step * min(left + w, width)]
        rows += b"\0"
        for i in range(0, len(line), step):
            rows += bytes((line[i + 2], line[i + 1], line[i]))
    w = min(left + w, width) - left
    h = min(top + h, height) - top

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def digest(framebuffer, rect, row_step=1):
    """A digest of what the screen shows in a rectangle (left, top, width, height), reading every
    `row_step`-th row: it changes when what is drawn there changes."""
    pixels, _, _, stride, step = read_screen(framebuffer)
    left, top, width, height = rect
    summary = hashlib.sha1()
    for row in range(top, top + height, row_step):
        start = row * stride + step * left
        summary.update(pixels[start:start + step * width])
    return summary.hexdigest()


def pixel(framebuffer, x, y):
    pixels, _, _, stride, step = read_screen(framebuffer)
    i = y * stride + x * step
    return pixels[i + 2], pixels[i + 1], pixels[i]


def whole(framebuffer):
    _, width, height, _, _ = read_screen(framebuffer)
    return (0, 0, width, height)


def settled_shot(framebuffer, png, changed_from=None, seconds=30):
    """Writes the screen once it changed from the digest `changed_from` (when given) and then
    stayed the same a third of a second: what a page, a state or a window shows drawn whole."""
    began = time.monotonic()
    last = None
    while time.monotonic() - began < seconds:
        now = digest(framebuffer, whole(framebuffer))
        if now != changed_from and now == last:
            write_png(framebuffer, png)
            return
        last = now if now != changed_from else None
        time.sleep(0.3)
    sys.exit("FAIL: the screen never settled%s for %s"
             % (" after a change" if changed_from else "", png))


if __name__ == "__main__":
    # xvfb_screen.py FRAMEBUFFER PNG [LEFT TOP WIDTH HEIGHT]: the screen now;
    # xvfb_screen.py digest FRAMEBUFFER: its digest;
    # xvfb_screen.py settled FRAMEBUFFER PNG [DIGEST]: once changed from DIGEST and settled.
    if sys.argv[1] == "digest":
        print(digest(sys.argv[2], whole(sys.argv[2])))
    elif sys.argv[1] == "settled":
        settled_shot(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
    else:
        rect = tuple(int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else None
        write_png(sys.argv[1], sys.argv[2], rect)
