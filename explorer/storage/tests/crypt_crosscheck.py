#!/usr/bin/env python3
"""Writes the encrypted file of a plain file with an independent Blowfish (Python's cryptography package).

usage: crypt_crosscheck.py PLAIN PASSWORD_UTF16_HEX OUT
The password comes as the hexadecimal digits of its UTF-16LE bytes: a command line from Wine reaches the
host through the 8-bit code page with best-fit replacements.
OUT gets the 40-byte header and the cipher text; OUT.status gets "ok", or "missing: <reason>" when the
package or its Blowfish is not available.
"""
import struct
import sys
import warnings
import zlib


def main():
    plain_path, password_hex, out_path = sys.argv[1:4]
    password = bytes.fromhex(password_hex).decode("utf-16-le")
    status_path = out_path + ".status"
    try:
        warnings.simplefilter("ignore")
        try:
            from cryptography.hazmat.decrepit.ciphers.algorithms import Blowfish
        except ImportError:
            from cryptography.hazmat.primitives.ciphers.algorithms import Blowfish
        from cryptography.hazmat.primitives.ciphers import Cipher, modes
        encryptor = Cipher(Blowfish(password.encode("cp1252")), modes.ECB()).encryptor()
    except Exception as error:  # no package, or a build without Blowfish
        open(status_path, "w").write("missing: %s" % error)
        return
    data = open(plain_path, "rb").read()
    padded = data + b"\0" * (-len(data) % 8)
    # The file's halves are little-endian, the cipher's big-endian: swap each 32-bit word around it.
    words = struct.unpack("<%dI" % (len(padded) // 4), padded)
    cipher = encryptor.update(struct.pack(">%dI" % len(words), *words)) + encryptor.finalize()
    words = struct.unpack(">%dI" % (len(cipher) // 4), cipher)
    body = struct.pack("<%dI" % len(words), *words)
    magic = struct.unpack("<II", b"KRCL\0BIN")
    register = ~zlib.crc32(data) & 0xFFFFFFFF
    header = struct.pack(">10I", magic[0], magic[1], 256, 40, 2, 0, 0, 4096, len(data), register)
    open(out_path, "wb").write(header + body)
    open(status_path, "w").write("ok")


main()
