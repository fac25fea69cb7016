#!/usr/bin/env python3
# Writes the seeds of fuzz_ptcl into argv[2] from the disc image argv[1]
# (build/default/disc): each particle set as the set's size (big-endian u32),
# the ".breff", then its ".breft".
import pathlib
import struct
import sys

disc = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/default/disc")
out = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "build/fuzz-ptcl/seed")
out.mkdir(parents=True, exist_ok=True)
for breff in sorted((disc / "effects" / "bref").glob("*.breff")):
    s = breff.read_bytes()
    t = breff.with_suffix(".breft").read_bytes()
    (out / breff.stem).write_bytes(struct.pack(">I", len(s)) + s + t)
