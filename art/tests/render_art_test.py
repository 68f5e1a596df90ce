#!/usr/bin/env python3
"""Checks scripts/render-art's output with ImageMagick's identify and by reading the BMP headers."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RENDER = os.path.join(HERE, "..", "..", "scripts", "render-art")


def drawing(name):
    return os.path.join(HERE, name)


def render(*args):
    return subprocess.run([sys.executable, RENDER] + list(args), capture_output=True, text=True)


def identify(path, fmt):
    out = subprocess.run(["identify", "-format", fmt, path], capture_output=True, text=True, check=True)
    return out.stdout.split()


def bmp_header(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    hsize, width, height, planes, bits, compression, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, 14)
    return dict(magic=magic, size=size, file=len(data), header=hsize, width=width, height=height,
                planes=planes, bits=bits, compression=compression, used=used)


class RenderArt(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def out(self, name):
        return os.path.join(self.tmp.name, name)

    def test_icons_hold_each_size(self):
        for sizes in ("16,32", "32,64"):
            with self.subTest(sizes=sizes):
                ico = self.out("i%s.ico" % sizes.replace(",", "_"))
                r = render("ico", "--sizes", sizes, "-o", ico, drawing("cube.svg"))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(identify(ico, "%m:%wx%h "),
                                 ["ICO:%sx%s" % (s, s) for s in sizes.split(",")])

    def test_bmp_strips(self):
        cases = [  # what, depth, colour option, cells
            ("8-bit strip of two on magenta", 8, ["--mask", "#FF00FF"], ["cube.svg", "cube.svg"]),
            ("4-bit strip of three on magenta", 4, ["--mask", "#FF00FF"], ["cube.svg"] * 3),
            ("24-bit single on near white", 24, ["--mask", "#FEFEFE"], ["cube.svg"]),
            ("8-bit gradient reduced, mask kept", 8, ["--mask", "#FF00FF"], ["shaded.svg", "cube.svg"]),
            ("4-bit gradient on a background", 4, ["--background", "#FF00FF"], ["shaded.svg"]),
        ]
        for what, depth, colour, cells in cases:
            with self.subTest(what):
                bmp = self.out("s.bmp")
                r = render("bmp", "--size", "16x16", "--depth", str(depth), *colour, "-o", bmp,
                           *[drawing(c) for c in cells])
                self.assertEqual(r.returncode, 0, what + ": " + r.stderr)
                h = bmp_header(bmp)
                self.assertEqual((h["magic"], h["header"], h["planes"], h["compression"]), (b"BM", 40, 1, 0), what)
                self.assertEqual((h["width"], h["height"], h["bits"]), (16 * len(cells), 16, depth), what)
                self.assertEqual(h["size"], h["file"], what)
                self.assertEqual(h["used"], 1 << depth if depth <= 8 else 0, what)
                w = 16 * len(cells) - 1
                corners = identify(bmp, "%%[pixel:p{0,0}] %%[pixel:p{%d,0}] %%[pixel:p{0,15}] %%[pixel:p{%d,15}]" % (w, w))
                want = "srgb(%d,%d,%d)" % tuple(int(colour[1][i:i + 2], 16) for i in (1, 3, 5))
                self.assertEqual(corners, [want] * 4, what)

    def test_png_size(self):
        png = self.out("p.png")
        r = render("png", "--size", "533x94", "-o", png, drawing("cube.svg"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(identify(png, "%m %w %h"), ["PNG", "533", "94"])

    def test_bad_input_is_refused_and_writes_nothing(self):
        cases = [  # what, arguments, words of the error
            ("drawn pixel in the mask colour", ["bmp", "--size", "16x16", "--depth", "8", "--mask", "#FF00FF",
                                                drawing("magenta.svg")], "mask colour"),
            ("missing drawing", ["bmp", "--size", "16x16", "--depth", "8", "--mask", "#FF00FF",
                                 drawing("absent.svg")], "no such drawing"),
            ("bad size", ["png", "--size", "16by16", drawing("cube.svg")], "WIDTHxHEIGHT"),
            ("bad colour", ["bmp", "--size", "16x16", "--depth", "8", "--mask", "magenta",
                            drawing("cube.svg")], "#RRGGBB"),
        ]
        for what, args, words in cases:
            with self.subTest(what):
                out = self.out("bad.out")
                r = render(*args[:1], "-o", out, *args[1:])
                self.assertNotEqual(r.returncode, 0, what)
                self.assertIn(words, r.stderr, what)
                self.assertFalse(os.path.exists(out), what)


if __name__ == "__main__":
    unittest.main()
