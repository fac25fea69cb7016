// Decoders of the compressed file format. Every read of the input and every
// write of the output is checked against its bounds: a damaged file is
// refused with a status, never decoded past either end.
#include "engine/vq_cmp.h"
#include <lzo/lzo1x.h>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_fs_ext.h"

namespace {
constexpr u8 kMagic0[4] = {'S', 'L', '0', '0'};
constexpr u8 kMagic1[4] = {'S', 'L', '0', '1'};

bool is_sl01(const u8* p) { return std::memcmp(p, kMagic1, 4) == 0; }

// The SL00 stream: flag words, lowest bit first; 1 = literal byte, 0 = a
// two-byte back reference (12-bit distance - 1, 4-bit length - 2, a length
// nibble 0 takes the next byte + 18).
SldStatus sl00_decode(const u8* s, size_t n, u8* d, size_t dn, u32 block) {
  // The low 24 bits count full flag words of 32 items, the top 8 bits the items of one last,
  // partly used word: 0x05000002 means two full words and one with 5 items, 69 in all.
  const u32 nfull = block & 0xFFFFFFu;
  const u32 part = block >> 24;
  if (part > 32) return SldStatus::BadStream;
  size_t pos = kSldHeaderSize;
  size_t out = 0;
  const u32 words = nfull + (part ? 1u : 0u);
  for (u32 w = 0; w < words; ++w) {
    const u32 bits = w < nfull ? 32u : part;
    // pos never passes n, because the caller has checked the header size and each read is checked
    // first, so this unsigned subtraction cannot wrap.
    if (n - pos < 4) return SldStatus::Truncated;
    u32 flags = load_le32(s + pos);
    pos += 4;
    for (u32 i = 0; i < bits; ++i, flags >>= 1) {
      if (flags & 1) {
        if (pos >= n) return SldStatus::Truncated;
        if (out >= dn) return SldStatus::Overrun;
        d[out++] = s[pos++];
        continue;
      }
      if (n - pos < 2) return SldStatus::Truncated;
      const u32 b0 = s[pos], b1 = s[pos + 1];
      pos += 2;
      size_t len = (b1 & 0x0F) + 2;
      // A length of 2 can only come from a zero nibble. Short references thus copy 3 to 17 bytes
      // and the three-byte form 18 to 273.
      if (len == 2) {
        if (pos >= n) return SldStatus::Truncated;
        len = size_t{s[pos++]} + 18;
      }
      // The high nibble of b1 supplies bits 8 to 11: b0 = 0x34 and b1 = 0x21 give 0x234 + 1 = 565
      // bytes back, with length 3. The range is 1 to 4096.
      const size_t dist = (((b1 & 0xF0) << 4) | b0) + 1;
      if (dist > out) return SldStatus::BadReference;
      if (len > dn - out) return SldStatus::Overrun;
      u8* o = d + out;
      const u8* from = o - dist;
      if (dist >= len) {
        std::memcpy(o, from, len);
      } else if (dist == 1) {
        std::memset(o, *from, len);
      } else {
        // Overlapping: the copy repeats the last `dist` bytes.
        for (size_t k = 0; k < len; ++k) o[k] = from[k];
      }
      out += len;
    }
  }
  // The item count ends the loop, not a full output, so a stream whose items run out early is
  // caught here.
  return out == dn ? SldStatus::Ok : SldStatus::ShortOutput;
}

SldStatus sl01_decode(const u8* s, size_t n, u8* d, size_t dn, u32 block) {
  // Runs once, on the first SL01 file; a failed result is kept and refuses every later one too.
  static const int init = lzo_init();
  if (init != LZO_E_OK) return SldStatus::BadStream;
  if (block > n - kSldHeaderSize) return SldStatus::Truncated;
  // Goes in as the room in d and comes back as the number of bytes written.
  lzo_uint outlen = dn;
  int r = lzo1x_decompress_safe(s + kSldHeaderSize, block, d, &outlen, nullptr);
  switch (r) {
    case LZO_E_OK:
    case LZO_E_INPUT_NOT_CONSUMED:  // trailing bytes after the end marker
      return outlen == dn ? SldStatus::Ok : SldStatus::ShortOutput;
    case LZO_E_INPUT_OVERRUN: return SldStatus::Truncated;
    case LZO_E_OUTPUT_OVERRUN: return SldStatus::Overrun;
    case LZO_E_LOOKBEHIND_OVERRUN: return SldStatus::BadReference;
    default: return SldStatus::BadStream;
  }
}
}  // namespace

const char* sld_status_text(SldStatus s) {
  switch (s) {
    case SldStatus::Ok: return "ok";
    case SldStatus::NotSld: return "not a compressed file";
    case SldStatus::Truncated: return "truncated";
    case SldStatus::BadReference: return "reference before the start";
    case SldStatus::Overrun: return "output past the declared size";
    case SldStatus::ShortOutput: return "output short of the declared size";
    case SldStatus::BadStream: return "damaged stream";
  }
  return "?";
}

s32 isSldFile(const void* data) {
  const auto* p = static_cast<const u8*>(data);
  return std::memcmp(p, kMagic0, 4) == 0 || is_sl01(p) ? 1 : 0;
}

u32 sld_decode_size(const void* data) { return load_le32(static_cast<const u8*>(data) + 4); }

SldStatus sld_decode_mem(const u8* src, size_t src_size, u8* dst, size_t dst_size) {
  if (src_size < kSldHeaderSize || !isSldFile(src)) return SldStatus::NotSld;
  const u32 fsize = sld_decode_size(src);
  // dst may be larger than the declared size; the decoders get fsize as their limit, so bytes
  // beyond it stay untouched.
  if (fsize > dst_size) return SldStatus::Overrun;
  const u32 block = load_le32(src + 8);
  return is_sl01(src) ? sl01_decode(src, src_size, dst, fsize, block)
                      : sl00_decode(src, src_size, dst, fsize, block);
}

// Upper limit on the stream's length, worked out from the header alone. For an SL00 block word of
// 0x05000002 it is the header plus 3 * 4 flag bytes plus 69 * 3 item bytes, 219 in total.
size_t sld_stream_bound(const void* data) {
  const auto* p = static_cast<const u8*>(data);
  const u64 block = load_le32(p + 8);
  if (is_sl01(p)) return kSldHeaderSize + block;
  const u64 nfull = block & 0xFFFFFF, part = block >> 24;
  // Each item takes at most three bytes.
  return kSldHeaderSize + 4 * (nfull + (part ? 1 : 0)) + 3 * (32 * nfull + part);
}

// Finds the exact length by stepping over the items without decoding them; 0 means the stream is
// cut short or its partial count exceeds 32. Reference distances are not checked here.
size_t sld_stream_size(const void* data, size_t avail) {
  const auto* p = static_cast<const u8*>(data);
  if (avail < kSldHeaderSize) return 0;
  const u32 block = load_le32(p + 8);
  if (is_sl01(p)) return block <= avail - kSldHeaderSize ? kSldHeaderSize + block : 0;
  const u32 nfull = block & 0xFFFFFFu, part = block >> 24;
  if (part > 32) return 0;
  size_t pos = kSldHeaderSize;
  for (u32 w = 0; w < nfull + (part ? 1u : 0u); ++w) {
    if (avail - pos < 4) return 0;
    u32 flags = load_le32(p + pos);
    pos += 4;
    for (u32 i = 0, bits = w < nfull ? 32u : part; i < bits; ++i, flags >>= 1) {
      size_t len = (flags & 1) ? 1 : 2;
      // Tested twice: first so that the second byte may be read for its length nibble, then again
      // because a zero nibble adds a third byte.
      if (avail - pos < len) return 0;
      if (len == 2 && (p[pos + 1] & 0x0F) == 0) len = 3;
      if (avail - pos < len) return 0;
      pos += len;
    }
  }
  return pos;
}

SldStatus sld_decode(const void* data, void* dst, size_t src_size, const char* name) {
  const auto* s = static_cast<const u8*>(data);
  const u32 fsize = sld_decode_size(s);
  // Zero stands for an unknown input size; the limit then comes from the header's counts.
  if (src_size == 0) src_size = sld_stream_bound(s);
  // The declared size is passed as the room in dst, so the caller must provide at least
  // sld_decode_size(data) bytes.
  SldStatus st = sld_decode_mem(s, src_size, static_cast<u8*>(dst), fsize);
  if (st != SldStatus::Ok) {
    // Clears what was decoded before the error, so a failed call leaves zeros rather than partial
    // data.
    std::memset(dst, 0, fsize);
    fs_dev_line("sld_decode %s: %s", name ? name : "(data)", sld_status_text(st));
  }
  return st;
}
