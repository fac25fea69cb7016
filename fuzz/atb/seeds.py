#!/usr/bin/env python3
"""Seeds of fuzz_atb from the disc's attribute maps: length, image, then
query bytes and a common-wall source cut from the image's own wall chunk."""
import os, struct, sys

disc, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
for rel in ("map/test/t01/t01.atb", "map/btl/btl00/btl00.atb"):
    img = open(os.path.join(disc, rel), "rb").read()
    off, src = 0, b""
    while True:
        (size,) = struct.unpack_from(">I", img, off)
        if size == 0:
            break
        (cid,) = struct.unpack_from(">H", img, off + 4)
        if cid == 0:
            src = img[off:off + size]
        off += size
    queries = bytes((i * 37) & 0xFF for i in range(96))
    data = struct.pack(">I", len(img)) + img + queries + struct.pack(">H", len(src)) + src
    open(os.path.join(out, os.path.basename(rel)), "wb").write(data)
