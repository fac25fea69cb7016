#!/usr/bin/env python3
"""Writes the seeds of fuzz_book_mdl into $2 from the disc image $1
(build/default/disc): the disc's compressed model pack decoded (the target
takes packs as the loader has decoded them), through Debian's liblzo2 as
the game decodes it (docs/formats/sl.md)."""
import ctypes
import ctypes.util
import os
import struct
import sys

disc = sys.argv[1] if len(sys.argv) > 1 else "build/default/disc"
out = sys.argv[2] if len(sys.argv) > 2 else "build/fuzz-book_mdl/seeds"
os.makedirs(out, exist_ok=True)
lzo = ctypes.CDLL(ctypes.util.find_library("lzo2") or "liblzo2.so.2")
for name in ("book_m001.dat",):
    with open(os.path.join(disc, "book_mdl", name), "rb") as f:
        data = f.read()
    magic, fsize, block = struct.unpack_from("<4sII", data)
    if magic != b"SL01" or 12 + block > len(data):
        sys.exit(f"seeds.py: {name} is no SL01 file")
    dst = ctypes.create_string_buffer(fsize)
    n = ctypes.c_size_t(fsize)
    src = data[12:12 + block]
    if lzo.lzo1x_decompress_safe(src, ctypes.c_size_t(block), dst, ctypes.byref(n), None) != 0 or n.value != fsize:
        sys.exit(f"seeds.py: {name} does not decode")
    with open(os.path.join(out, name.replace(".dat", "_decoded.dat")), "wb") as f:
        f.write(dst.raw)
