/*
 * Checks the SL00 and SL01 decoders against files made by the encoders and against streams written
 * by hand. The hand-written ones pass through `sl00`, which puts a 12-byte header before the
 * stream, and then `decode`, which sizes the output from that header and runs the decoder. The
 * result is judged by its status and, where decoding succeeds, by its bytes. The SL00 streams rest
 * on one layout: flag bits are taken from bit 0 upwards, 1 for a literal byte and 0 for a
 * reference to earlier output.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "engine/endian.h"
#include "engine/vq_cmp.h"
#include "game/debug_print.h"
#include "tools/lib/sl_writer.h"

namespace {
// An SL00 file from a hand-written stream.
std::vector<u8> sl00(u32 fsize, u32 block, std::vector<u8> stream) {
  std::vector<u8> f(12);
  std::memcpy(f.data(), "SL00", 4);
  store_le32(f.data() + 4, fsize);
  // The low part counts full flag words of 32 items and the top byte counts the items of a last,
  // partial word: 8 | 2 << 24 means 8 * 32 + 2 = 258 items.
  store_le32(f.data() + 8, block);
  f.insert(f.end(), stream.begin(), stream.end());
  return f;
}
std::vector<u8> cmp_le32(u32 v) { std::vector<u8> b(4); store_le32(b.data(), v); return b; }
std::vector<u8> cat(std::initializer_list<std::vector<u8>> parts) {
  std::vector<u8> r;
  for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}
SldStatus decode(const std::vector<u8>& f, std::vector<u8>& out) {
  // The size comes from the header alone, so `f` must hold at least its first 8 bytes. The 0xEE
  // fill keeps bytes the decoder failed to write from passing as zeros.
  out.assign(sld_decode_size(f.data()), 0xEE);
  return sld_decode_mem(f.data(), f.size(), out.data(), out.size());
}
}  // namespace

TEST(SldCodec, RoundTripsBothForms) {
  std::vector<std::vector<u8>> inputs = {{}, {42}, std::vector<u8>(5000, 7), sl_make_sample(300000, 1)};
  std::string text = "abcabcabcabcabcabc the quick brown fox";
  inputs.emplace_back(text.begin(), text.end());
  for (auto& in : inputs) {
    for (auto enc : {sl00_encode, sl01_encode}) {
      auto f = enc(in);
      ASSERT_EQ(isSldFile(f.data()), 1);
      ASSERT_EQ(sld_decode_size(f.data()), in.size());
      EXPECT_LE(f.size(), sld_stream_bound(f.data()));
      std::vector<u8> out;
      ASSERT_EQ(decode(f, out), SldStatus::Ok) << in.size();
      EXPECT_EQ(out, in);
    }
  }
  auto sample = sl_make_sample(300000, 1);
  EXPECT_LT(sl00_encode(sample).size(), sample.size() * 9 / 10);
}

TEST(SldCodec, Sl00LengthAndDistanceFields) {
  std::vector<u8> out;
  // Literal 'A', then nibble 0 with next byte 0: 18 bytes from distance 1
  // (distance field 0 repeats the last byte).
  auto f = sl00(19, 0x02000000u, cat({cmp_le32(0x1), {'A', 0x00, 0x00, 0x00}}));
  // Flag word 1 makes item 0 a literal and item 1 a reference, so the output is 1 + 18 = 19 bytes.
  // The source overlaps the bytes being written, so the copy has to run forward byte by byte.
  ASSERT_EQ(decode(f, out), SldStatus::Ok);
  EXPECT_EQ(out, std::vector<u8>(19, 'A'));
  // "ab", then length nibble 15 (17 bytes) from distance 2; then next byte 255
  // gives 273 bytes.
  f = sl00(2 + 17 + 273, 0x04000000u, cat({cmp_le32(0x3), {'a', 'b', 0x01, 0x0F, 0x01, 0x00, 0xFF}}));
  // A non-zero length nibble n copies n + 2 bytes, so 15 gives 17. The long form copies 18 plus
  // the next byte, so 255 gives 273.
  ASSERT_EQ(decode(f, out), SldStatus::Ok);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i % 2 ? 'b' : 'a') << i;
  // The top nibble of b1 is bits 8-11 of the distance: distance 0x100 + 1.
  std::vector<u8> lits(257);
  for (int i = 0; i < 257; ++i) lits[i] = static_cast<u8>(i * 7);
  std::vector<u8> stream;
  u32 nitems = 0;
  for (size_t w = 0; w < 257; w += 32) {
    u32 bits = std::min<size_t>(32, 257 - w);
    // A full word is written as a constant because shifting a 32-bit value by 32 is undefined. The
    // last round has w = 256 and bits = 1, which gives flag word 1.
    stream = cat({stream, cmp_le32(bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1)});
    stream.insert(stream.end(), lits.begin() + w, lits.begin() + w + bits);
    nitems += bits;
  }
  // 257 literals = 8 full words + 1 bit; append the reference as bit 1 of that word.
  ASSERT_EQ(nitems, 257u);
  stream.push_back(0x00);
  stream.push_back(0x11);  // distance field 0x100 -> 257, length 3
  f = sl00(260, 8u | 2u << 24, stream);
  ASSERT_EQ(decode(f, out), SldStatus::Ok);
  EXPECT_EQ(out[257], lits[0]);
  // This check is the one that needs the high distance bits. With distance 1 instead of 257,
  // out[257] would still be 0, since lits[256] is 1792 & 0xFF = 0, but out[259] would be 0 rather
  // than 14.
  EXPECT_EQ(out[259], lits[2]);
}

TEST(SldCodec, Sl00PartialFlagWordUsesOnlyItsBits) {
  // Two full words of literals, then a third word with 5 of its bits used;
  // its other bits say "reference" but must be ignored.
  std::vector<u8> stream = cmp_le32(0xFFFFFFFFu);
  for (int i = 0; i < 32; ++i) stream.push_back(static_cast<u8>(i));
  stream = cat({stream, cmp_le32(0xFFFFFFFFu)});
  for (int i = 32; i < 64; ++i) stream.push_back(static_cast<u8>(i));
  stream = cat({stream, cmp_le32(0x0000001Fu)});
  for (int i = 64; i < 69; ++i) stream.push_back(static_cast<u8>(i));
  std::vector<u8> out;
  // 2 full words and 5 single items make 2 * 32 + 5 = 69 literals, the declared size.
  auto f = sl00(69, 2u | 5u << 24, stream);
  ASSERT_EQ(decode(f, out), SldStatus::Ok);
  for (int i = 0; i < 69; ++i) EXPECT_EQ(out[i], i);
}

TEST(SldCodec, DamagedFilesAreRefusedInsideTheirBounds) {
  struct Case { const char* what; std::vector<u8> file; SldStatus want; };
  auto good00 = sl00_encode(sl_make_sample(5000, 3));
  auto good01 = sl01_encode(sl_make_sample(5000, 3));
  auto cut = [](std::vector<u8> f, size_t n) { f.resize(n); return f; };
  auto with_size = [](std::vector<u8> f, u32 s) { store_le32(f.data() + 4, s); return f; };
  // Each hand-written case breaks one rule. In "copy past size", one literal and a 3-byte copy
  // need 4 bytes where 3 are declared; in "distance past output", distance 2 is asked for when a
  // single byte has been written.
  Case cases[] = {
      {"reference before start", sl00(4, 1u << 24, cat({cmp_le32(0), {0x00, 0x01}})), SldStatus::BadReference},
      {"distance past output", sl00(5, 2u << 24, cat({cmp_le32(1), {'x', 0x01, 0x01}})), SldStatus::BadReference},
      {"literal past size", sl00(1, 2u << 24, cat({cmp_le32(3), {'x', 'y'}})), SldStatus::Overrun},
      {"copy past size", sl00(3, 2u << 24, cat({cmp_le32(1), {'x', 0x00, 0x01}})), SldStatus::Overrun},
      {"flag word cut", sl00(4, 1, {0xFF, 0xFF}), SldStatus::Truncated},
      {"literal cut", sl00(4, 4u << 24, cat({cmp_le32(0xF), {'a', 'b'}})), SldStatus::Truncated},
      {"long length byte cut", sl00(40, 2u << 24, cat({cmp_le32(1), {'a', 0x00, 0x00}})), SldStatus::Truncated},
      {"partial count over 32", sl00(0, 33u << 24, cmp_le32(0)), SldStatus::BadStream},
      {"declared too large", with_size(good00, 5001), SldStatus::ShortOutput},
      {"declared too small", with_size(good00, 4999), SldStatus::Overrun},
      {"sl00 cut", cut(good00, good00.size() - 3), SldStatus::Truncated},
      {"sl01 cut", cut(good01, good01.size() - 3), SldStatus::Truncated},
      {"sl01 declared too small", with_size(good01, 4000), SldStatus::Overrun},
      {"sl01 declared too large", with_size(good01, 6000), SldStatus::ShortOutput},
      {"header only", cut(good01, 8), SldStatus::NotSld},
  };
  for (auto& c : cases) {
    // The output block is exactly the declared size: ASan catches any write past it.
    std::vector<u8> out;
    EXPECT_EQ(decode(c.file, out), c.want) << c.what;
  }
  // SL01 stream bytes flipped: refused (any status but Ok) or decoded in bounds.
  auto bad = good01;
  // Starting at byte 12 leaves the signature and the declared size as they were, so the damage is
  // met in the stream and not in the header check.
  for (size_t i = 12; i < bad.size(); i += 7) bad[i] ^= 0x5A;
  std::vector<u8> out;
  EXPECT_NE(decode(bad, out), SldStatus::Ok);
}

TEST(SldCodec, DecodeZeroFillsAndReportsTheFile) {
  auto f = sl00(8, 1u << 24, cat({cmp_le32(0), {0x00, 0x01}}));
  std::vector<u8> out(8, 0xEE);
  EXPECT_EQ(sld_decode(f.data(), out.data(), f.size(), "map/broken.bin"), SldStatus::BadReference);
  bool named = false;
  // The message may stand in any line of the error buffer, so the whole buffer is searched for the
  // file name.
  for (auto& line : err_print_buf) named |= std::strstr(line, "map/broken.bin") != nullptr;
  EXPECT_TRUE(named);
  EXPECT_EQ(out, std::vector<u8>(8, 0));
}
