// Writers of compressed files ("SL00" LZSS, "SL01" LZO1X), docs/formats/sl.md.
#pragma once
#include <span>
#include <vector>
#include "base/types.h"

std::vector<u8> sl00_encode(std::span<const u8> data);
std::vector<u8> sl01_encode(std::span<const u8> data);

// A test and benchmark sample of `size` bytes: runs of text, number tables and
// texture-like blocks (gradients with noise), reproducible from `seed`.
std::vector<u8> sl_make_sample(size_t size, u32 seed);
