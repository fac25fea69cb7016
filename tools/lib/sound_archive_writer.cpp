/*
 * Lays out a sound archive in memory as a header, four tables and one data block per group, and
 * builds the separate table that maps name hashes to sound ids. The archive builder fills the
 * group blocks first, because the tables need the wave offsets and block sizes that come out of
 * that. Waves can come from a WAV file or from the tone generator, as host-order samples that are
 * turned big-endian only when the archive is built. Bad input throws instead of giving a partial
 * result.
 */
#include "tools/lib/sound_archive_writer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include "base/byte_order.h"
#include "engine/vq_fs.h"
#include "sdk/snd_format.h"
#include "tools/lib/disc_writer.h"

namespace {
void put32(std::vector<u8>& b, u32 v) {
  u8 t[4];
  store_be32(t, v);
  b.insert(b.end(), t, t + 4);
}
void put16(std::vector<u8>& b, u16 v) {
  u8 t[2];
  store_be16(t, v);
  b.insert(b.end(), t, t + 2);
}
void pad_to(std::vector<u8>& b, size_t align) {
  while (b.size() % align) b.push_back(0);
}
}  // namespace

std::vector<u8> sound_archive_build(const SoundArcDesc& d) {
  const u32 np = static_cast<u32>(d.players.size()), ns = static_cast<u32>(d.sounds.size());
  const u32 ng = d.group_count, nw = static_cast<u32>(d.waves.size());
  for (const SoundArcSound& s : d.sounds) {
    if (s.wave >= nw || s.player >= np) throw std::runtime_error("sound archive: sound refers past its tables");
    if (s.volume > 127) throw std::runtime_error("sound archive: volume above 127");
  }
  // Group blocks: each wave of the group in turn, 32-byte aligned.
  std::vector<std::vector<u8>> block(ng);
  std::vector<u32> wave_off(nw);
  for (u32 w = 0; w < nw; ++w) {
    const SoundArcWave& wv = d.waves[w];
    // The channel range is tested before the modulo, so a count of 0 throws here and never
    // divides.
    if (wv.group >= ng || wv.channels < 1 || wv.channels > 2 || wv.pcm.size() % wv.channels || wv.rate == 0)
      throw std::runtime_error("sound archive: bad wave");
    // loop_start counts frames, not samples. 0 is accepted even for an empty wave.
    if (wv.loop_start && wv.loop_start >= wv.pcm.size() / wv.channels)
      throw std::runtime_error("sound archive: loop start past the wave's end");
    std::vector<u8>& b = block[wv.group];
    // Padding goes in front of a wave, so the wave's offset, counted from the start of its group's
    // block, is aligned and the block's size ends at its last sample.
    pad_to(b, kArcAlign);
    wave_off[w] = static_cast<u32>(b.size());
    for (s16 v : wv.pcm) put16(b, static_cast<u16>(v));
  }
  u32 head = kArcHeadSize + np * kArcPlayerSize + ns * kArcSoundSize + ng * kArcGroupSize + nw * kArcWaveSize;
  head = GH_ALIGN_UP(head, kArcAlign);
  std::vector<u8> out;
  for (char c : kArcMagic) out.push_back(static_cast<u8>(c));
  put32(out, kArcVersion);
  put32(out, head);
  put32(out, np);
  put32(out, ns);
  put32(out, ng);
  put32(out, nw);
  put32(out, 0);
  for (const SoundArcPlayer& p : d.players) {
    put32(out, static_cast<u32>(p.playable));
    put32(out, p.heap_size);
  }
  for (const SoundArcSound& s : d.sounds) {
    out.push_back(s.player);
    out.push_back(s.volume);
    out.push_back(s.loop ? kArcSoundLoop : 0);
    out.push_back(0);
    put32(out, s.wave);
  }
  u32 off = head;
  for (u32 g = 0; g < ng; ++g) {
    put32(out, off);
    put32(out, static_cast<u32>(block[g].size()));
    // The table holds the unpadded size, but the next block starts at the aligned end. With blocks
    // of 40 and 10 bytes, the second starts 64 bytes after head. The padding in the last loop has
    // to match this step.
    off += GH_ALIGN_UP(static_cast<u32>(block[g].size()), kArcAlign);
  }
  for (u32 w = 0; w < nw; ++w) {
    const SoundArcWave& wv = d.waves[w];
    put32(out, wv.group);
    put32(out, wave_off[w]);
    put32(out, static_cast<u32>(wv.pcm.size() / wv.channels));
    put32(out, wv.rate);
    put16(out, wv.channels);
    put16(out, 0);
    put32(out, wv.loop_start);
  }
  // The offsets above count from head, so the tables must have filled exactly the bytes that the
  // kArc sizes reserve for them.
  pad_to(out, kArcAlign);
  for (u32 g = 0; g < ng; ++g) {
    out.insert(out.end(), block[g].begin(), block[g].end());
    pad_to(out, kArcAlign);
  }
  return out;
}

std::vector<u8> sound_id_table_build(std::vector<std::pair<u32, s32>> r) {
  std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // After sorting, equal hashes are neighbours, so one pass finds them.
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i].first == r[i - 1].first) throw std::runtime_error("sound-id table: two names share a hash");
  std::vector<u8> out;
  for (const auto& [crc, id] : r) {
    put32(out, crc);
    put32(out, static_cast<u32>(id));
  }
  return out;
}

std::vector<u8> sound_id_table_for(const SoundArcDesc& d) {
  std::vector<std::pair<u32, s32>> r;
  // Unnamed sounds get no record but still use up an index, so the ids match the archive's sound
  // table.
  for (size_t i = 0; i < d.sounds.size(); ++i)
    if (!d.sounds[i].name.empty()) r.emplace_back(calc_crc_code(d.sounds[i].name.c_str()), static_cast<s32>(i));
  return sound_id_table_build(std::move(r));
}

SoundArcWave sound_wav_read(const std::string& path) {
  std::vector<u8> f = read_whole_file(path);
  auto fail = [&](const char* why) { throw std::runtime_error(path + ": " + why); };
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
    fail("not a WAV file");
  SoundArcWave w;
  bool fmt = false;
  for (size_t p = 12; p + 8 <= f.size();) {
    const u32 len = load_le32(f.data() + p + 4);
    // The loop condition guarantees 8 bytes after p, so this subtraction cannot wrap.
    if (len > f.size() - p - 8) fail("chunk runs past the end");
    const u8* c = f.data() + p + 8;
    if (std::memcmp(f.data() + p, "fmt ", 4) == 0) {
      // The length test comes first because the last field read ends at byte 16.
      if (len < 16 || load_le16(c) != 1 || load_le16(c + 14) != 16) fail("only 16-bit PCM is supported");
      w.channels = load_le16(c + 2);
      w.rate = load_le32(c + 4);
      if (w.channels < 1 || w.channels > 2 || w.rate == 0) fail("1 or 2 channels at a real rate");
      fmt = true;
    } else if (std::memcmp(f.data() + p, "data", 4) == 0) {
      if (!fmt) fail("data before fmt");
      // Drops an incomplete last frame: 10 bytes of stereo are 5 samples, of which 4 are kept.
      const u32 n = len / 2 / w.channels * w.channels;
      w.pcm.resize(n);
      for (u32 i = 0; i < n; ++i) w.pcm[i] = static_cast<s16>(load_le16(c + 2 * i));
      return w;
    }
    // RIFF chunks are padded to an even length, and the pad byte is not counted in len.
    p += 8 + len + (len & 1);
  }
  fail("no data chunk");
  return w;
}

std::vector<s16> sound_tone(u32 rate, u32 frames, float hz, float amp, u16 channels) {
  std::vector<s16> v(static_cast<size_t>(frames) * channels);
  for (u32 i = 0; i < frames; ++i) {
    // The phase is computed afresh from i, so rounding errors do not build up over a long tone.
    // rate must not be 0, and amp has to stay within the 16-bit range.
    const double ph = 2.0 * 3.14159265358979323846 * hz * i / rate;
    const s16 s = static_cast<s16>(std::lround(amp * std::sin(ph)));
    for (u16 c = 0; c < channels; ++c) v[static_cast<size_t>(i) * channels + c] = s;
  }
  return v;
}
