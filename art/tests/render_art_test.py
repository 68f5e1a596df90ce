#!/usr/bin/env python3
"""Checks scripts/render-art's output with ImageMagick's identify and by reading the BMP headers; its own
PNG reader and icon writer against ImageMagick's."""
import importlib.machinery
import importlib.util
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RENDER = os.path.join(HERE, "..", "..", "scripts", "render-art")


def drawing(name):
    return os.path.join(HERE, name)


def render(*args):
    return subprocess.run([sys.executable, RENDER] + list(args), capture_output=True, text=True)


def identify(path, fmt):
    out = subprocess.run(["identify", "-format", fmt, path], capture_output=True, text=True, check=True)
    return out.stdout.split()


def load_renderer():
    loader = importlib.machinery.SourceFileLoader("render_art", RENDER)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("render_art", loader))
    loader.exec_module(module)
    return module


def magick(*args):
    return subprocess.run(["convert"] + list(args), capture_output=True, check=True).stdout


def filtered_png(pixels, w, h, bpp, kind):
    """An 8-bit PNG of RGBA (bpp 4) or RGB (bpp 3) pixels whose every row uses filter kind (0 none, 1 sub, 2 up,
    3 average, 4 Paeth)."""
    def predict(line, prior, i):
        left, up, upleft = (line[i - bpp] if i >= bpp else 0), prior[i], (prior[i - bpp] if i >= bpp else 0)
        p = left + up - upleft
        nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - upleft), 2, upleft))[2]
        return (0, left, up, (left + up) // 2, nearest)[kind]

    raw, prior = bytearray(), bytes(w * bpp)
    for y in range(h):
        line = pixels[y * w * bpp:(y + 1) * w * bpp]
        raw.append(kind)
        raw += bytes((line[i] - predict(line, prior, i)) & 255 for i in range(w * bpp))
        prior = line

    def chunk(name, body):
        return struct.pack(">I", len(body)) + name + body + struct.pack(">I", zlib.crc32(name + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if bpp == 4 else 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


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

    def test_icons_equal_imagemagicks(self):
        for name in ("cube.svg", "shaded.svg"):
            with self.subTest(name):
                pngs = []
                for size in (16, 32, 64):
                    pngs.append(self.out("%d.png" % size))
                    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", pngs[-1],
                                    "--stylesheet", os.path.join(HERE, "..", "palette.css"), drawing(name)],
                                   check=True)
                magick(*pngs, self.out("want.ico"))
                r = render("ico", "--sizes", "16,32,64", "-o", self.out("got.ico"), drawing(name))
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(self.out("want.ico"), "rb") as want, open(self.out("got.ico"), "rb") as got:
                    self.assertEqual(got.read(), want.read(), name)

    def test_png_reader_undoes_every_row_filter(self):
        renderer = load_renderer()
        rendered = self.out("shaded.png")
        renderer.render_png(drawing("shaded.svg"), 24, 20, rendered)
        for colours, bpp in (("rgba", 4), ("rgb", 3)):
            pixels = magick(rendered, "-depth", "8", colours + ":-")
            for kind in range(5):
                with self.subTest(colours=colours, filter=kind):
                    png = self.out("f%d.png" % kind)
                    with open(png, "wb") as f:
                        f.write(filtered_png(pixels, 24, 20, bpp, kind))
                    rgba = magick(png, "-depth", "8", "rgba:-")
                    self.assertEqual(magick(png, "-depth", "8", colours + ":-"), pixels, "%s %d" % (colours, kind))
                    self.assertEqual(renderer.read_png(png), (24, 20, rgba), "%s filter %d" % (colours, kind))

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
