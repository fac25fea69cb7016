#!/usr/bin/env python3
"""Seeds of fuzz_atb from the disc's attribute maps: length, image, then
query bytes, a common-wall source cut from the image's own wall chunk, and
the follow camera's bytes (the sample field's camera values)."""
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
    # Camera values (fov 45, height 22, dist 90, limits 90 90, look-up 40 as
    # s16/64 after a byte >= 40), the spare values, object, eye, then pad steps.
    cam = b"".join(b"\x80" + struct.pack(">h", int(v * 64)) for v in (45, 22, 90, 90, 90, 40))
    cam += b"".join(b"\x80" + struct.pack(">h", int(v * 64)) for v in (0, 2.5, 0, 0, 300, 0))
    cam += bytes((i * 53 + 7) & 0xFF for i in range(160))
    data = struct.pack(">I", len(img)) + img + queries + struct.pack(">H", len(src)) + src + cam
    open(os.path.join(out, os.path.basename(rel)), "wb").write(data)
