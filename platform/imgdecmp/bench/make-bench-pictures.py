#!/usr/bin/env python3
"""Writes the pictures of bench-pictures into the folder given: JPEGs stating 16384 x 16384 and 16385 x 16385
with stray bytes before their frame header or after an APP1 segment whose length runs past the end, and GIFs
of 1 and 60 images of 4096 x 4096 (one image made by ImageMagick, repeated)."""
import importlib.util
import os
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("fixtures", os.path.join(here, "..", "tests", "fixtures", "make-fixtures.py"))
fixtures = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fixtures)

STRAYS = {"none": b"", "00": b"\x00", "1234": b"\x12\x34", "41": b"A", "ff00": b"\xff\x00"}


def gif_of_images(one, count):
    """The GIF `one` (a screen, its table, one image, the trailer) with its image `count` times."""
    at = 13 + (3 << (1 + (one[10] & 7)) if one[10] & 0x80 else 0)
    while one[at] == 0x21:  # extensions before the image
        at += 2
        while one[at]:
            at += 1 + one[at]
        at += 1
    assert one[at] == 0x2C and one[-1] == 0x3B
    return one[:at] + one[at:-1] * count + b"\x3b"


def segment(marker, body):
    return bytes((0xFF, marker)) + struct.pack(">H", len(body) + 2) + body


def jpeg_of_scans(side, scans):
    """A grey progressive JPEG of side x side of `scans` scans: its DC scan, then AC scans over every block (each
    block ended at once by runs of 16384 ends of band, 30 bytes a scan)."""
    blocks = (side // 8) ** 2
    assert blocks % 16384 == 0
    huffman = lambda kind, symbol: bytes((kind,)) + bytes((1,) + (0,) * 15) + bytes((symbol,))
    out = b"\xff\xd8" + segment(0xDB, b"\0" + b"\1" * 64)
    out += segment(0xC2, struct.pack(">BHHB", 8, side, side, 1) + b"\x01\x11\x00")
    out += segment(0xC4, huffman(0x00, 0x00) + huffman(0x10, 0xE0))
    out += segment(0xDA, b"\x01\x01\x00\x00\x00\x00") + bytes(blocks // 8)
    for _ in range(scans - 1):
        out += segment(0xDA, b"\x01\x01\x00\x01\x3f\x00") + bytes(blocks // 16384 * 15 // 8)
    return out + b"\xff\xd9"


def main():
    folder = sys.argv[1]
    for side in (16384, 16385):
        huge = fixtures.jpeg_stating(side, side)
        for name, stray in STRAYS.items():
            with open(os.path.join(folder, f"jpeg-{side}-stray-{name}.jpg"), "wb") as f:
                f.write(huge[:89] + stray + huge[89:])
        with open(os.path.join(folder, f"jpeg-{side}-after-app1-past-end.jpg"), "wb") as f:
            f.write(b"\xff\xd8\xff\xe1\xff\xff" + bytes(3000) + huge[2:])
    for scans in (10, 100, 1000, 10000):
        with open(os.path.join(folder, f"jpeg-4096-{scans}-scans.jpg"), "wb") as f:
            f.write(jpeg_of_scans(4096, scans))
    one = subprocess.run(["convert", "-size", "4096x4096", "xc:red", "gif:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    for count in (1, 60):
        with open(os.path.join(folder, f"gif-4096-{count}-images.gif"), "wb") as f:
            f.write(gif_of_images(one, count))


if __name__ == "__main__":
    main()
