/*
 * Packs byte buffers into two compressed containers and generates repeatable sample data for them.
 * Both encoders start with a 12-byte header of magic, unpacked size and a block word that is zero
 * at first and patched at the end, when its value is known. The LZSS encoder does its own greedy
 * hash-chain search, while the other hands the work to the LZO library. Work tables stay with the
 * thread between calls and are reset at the start of a call.
 */
#include "tools/lib/sl_writer.h"
#include <lzo/lzo1x.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include "base/byte_order.h"

namespace {
constexpr size_t kWindow = 4096;
constexpr size_t kMinMatch = 3;
// Lengths 3 to 17 are stored as length - 2 in the low nibble of the second byte. A nibble of 0
// announces a third byte holding length - 18, so the longest match is 18 + 255 = 273.
constexpr size_t kMaxMatch = 273;
constexpr int kChainDepth = 48;
constexpr u32 kHashBits = 15;

void put_header(std::vector<u8>& out, const char* magic, u32 fsize, u32 block) {
  out.resize(12);
  std::memcpy(out.data(), magic, 4);
  store_le32(out.data() + 4, fsize);
  store_le32(out.data() + 8, block);
}

u32 hash3(const u8* p) { return ((p[0] << 16 | p[1] << 8 | p[2]) * 2654435761u) >> (32 - kHashBits); }
}  // namespace

std::vector<u8> sl00_encode(std::span<const u8> data) {
  const size_t n = data.size();
  const u8* s = data.data();
  std::vector<u8> out;
  put_header(out, "SL00", static_cast<u32>(n), 0);
  // The match tables are kept from call to call: a fresh 128 KB table per
  // small file costs more than the encoding (the disc tools and the fuzz
  // target encode many).
  static thread_local std::vector<s32> head, prev;
  // -1 ends a chain. Both tables still hold positions of the previous input, so neither reset can
  // be skipped.
  head.assign(size_t{1} << kHashBits, -1);
  prev.assign(n, -1);
  auto insert = [&](size_t i) {
    if (i + kMinMatch > n) return;
    u32 h = hash3(s + i);
    prev[i] = head[h];
    head[h] = static_cast<s32>(i);
  };

  size_t flag_pos = 0, bits = 0, full_words = 0;
  u32 flags = 0;
  auto begin_item = [&](bool literal) {
    // A flag word stands in front of its 32 items, so its bytes are reserved here, and begin_item
    // has to run before the item's own bytes are pushed.
    if (bits == 0) {
      flag_pos = out.size();
      out.resize(out.size() + 4);
      flags = 0;
    }
    if (literal) flags |= 1u << bits;
    if (++bits == 32) {
      store_le32(out.data() + flag_pos, flags);
      bits = 0;
      ++full_words;
    }
  };

  size_t i = 0;
  while (i < n) {
    size_t best_len = 0, best_dist = 0;
    if (i + kMinMatch <= n) {
      const size_t max_len = std::min(kMaxMatch, n - i);
      s32 c = head[hash3(s + i)];
      for (int depth = 0; c >= 0 && depth < kChainDepth; ++depth, c = prev[c]) {
        const size_t dist = i - static_cast<size_t>(c);
        // A chain runs from the newest position to the oldest, so the rest lies farther away
        // still. The strict comparison below keeps the nearest of equally long matches.
        if (dist > kWindow) break;
        // The source may overlap position i: a run of one repeated byte becomes a literal followed
        // by matches at distance 1.
        size_t l = 0;
        while (l < max_len && s[c + l] == s[i + l]) ++l;
        if (l > best_len) {
          best_len = l;
          best_dist = dist;
          if (l == max_len) break;
        }
      }
    }
    // Flags and items are written in order; the flag word is patched when
    // its 32 bits are used (or at the end for the partial word).
    if (best_len >= kMinMatch) {
      begin_item(false);
      // Distances 1 to 4096 are stored as 0 to 4095 in 12 bits. For 4096, d is 0xFFF, so b0 is
      // 0xFF and the high nibble of b1 is 0xF.
      const u32 d = static_cast<u32>(best_dist - 1);
      u8 b0 = static_cast<u8>(d & 0xFF);
      u8 b1 = static_cast<u8>((d >> 4) & 0xF0);
      if (best_len <= 17) {
        b1 |= static_cast<u8>(best_len - 2);
        out.push_back(b0);
        out.push_back(b1);
      } else {
        out.push_back(b0);
        out.push_back(b1);
        out.push_back(static_cast<u8>(best_len - 18));
      }
      for (size_t k = 0; k < best_len; ++k) insert(i + k);
      i += best_len;
    } else {
      begin_item(true);
      out.push_back(s[i]);
      insert(i);
      ++i;
    }
  }
  if (full_words > 0xFFFFFF) throw std::runtime_error("sl00_encode: input too large");
  if (bits) store_le32(out.data() + flag_pos, flags);
  // The word count has only 24 bits, hence the limit above. 40 items make one full word and 8 bits
  // over, stored as 0x08000001.
  store_le32(out.data() + 8, static_cast<u32>(full_words) | static_cast<u32>(bits) << 24);
  return out;
}

std::vector<u8> sl01_encode(std::span<const u8> data) {
  static const int init = lzo_init();
  if (init != LZO_E_OK) throw std::runtime_error("lzo_init failed");
  const size_t n = data.size();
  std::vector<u8> out;
  put_header(out, "SL01", static_cast<u32>(n), 0);
  // LZO can enlarge data that does not compress, so the buffer allows for its worst case and is
  // cut to the real length afterwards.
  out.resize(12 + n + n / 16 + 64 + 3);
  static thread_local std::vector<u8> wrk(LZO1X_1_MEM_COMPRESS);  // kept, as above
  std::fill(wrk.begin(), wrk.end(), u8{0});
  lzo_uint len = 0;
  if (lzo1x_1_compress(data.data(), n, out.data() + 12, &len, wrk.data()) != LZO_E_OK)
    throw std::runtime_error("lzo1x_1_compress failed");
  out.resize(12 + len);
  store_le32(out.data() + 8, static_cast<u32>(len));
  return out;
}

std::vector<u8> sl_make_sample(size_t size, u32 seed) {
  std::vector<u8> out;
  out.reserve(size);
  u32 r = seed * 2654435761u + 1;
  // The sample depends on the exact sequence of draws, so adding, removing or reordering a call
  // changes the bytes a seed gives.
  auto rnd = [&] { r = r * 1103515245u + 12345u; return (r >> 16) & 0x7FFF; };
  static const char* const words[] = {"the ", "door ", "opens ", "slowly ", "and ", "a ", "light ",
                                      "falls ", "across ", "old ", "stone ", "floor.\n", "Tavern ",
                                      "keeper: ", "Welcome, ", "traveller!\n"};
  while (out.size() < size) {
    switch (rnd() % 3) {
      case 0:  // text
        for (int k = 0, m = 200 + rnd() % 800; k < m; ++k)
          for (const char* w = words[rnd() % 16]; *w; ++w) out.push_back(static_cast<u8>(*w));
        break;
      case 1: {  // a table of rows: id, three small values, a float
        for (u32 row = 0, m = 100 + rnd() % 400; row < m; ++row) {
          u8 rec[16];
          store_be32(rec, row);
          store_be32(rec + 4, 100 + (row / 8) * 5);
          store_be16(rec + 8, static_cast<u16>(rnd() % 4 == 0 ? rnd() % 8 : 1));
          store_be16(rec + 10, 0);
          store_bef32(rec + 12, static_cast<float>(row) * 0.25f);
          out.insert(out.end(), rec, rec + 16);
        }
        break;
      }
      default: {  // texture-like: RGBA gradient with a little noise
        const u32 w = 64, h = 16 + rnd() % 48;
        for (u32 y = 0; y < h; ++y)
          for (u32 x = 0; x < w; ++x) {
            const u32 noise = rnd() % 16 == 0 ? 1 : 0;
            out.push_back(static_cast<u8>(x * 4 + noise));
            out.push_back(static_cast<u8>(y * 3));
            out.push_back(static_cast<u8>((x + y) * 2));
            out.push_back(0xFF);
          }
        break;
      }
    }
  }
  // The last block may run past size and is cut wherever that falls, even inside a row.
  out.resize(size);
  return out;
}
