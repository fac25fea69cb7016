// Every file of the synthetic disc read back through the engine's own
// checks and preparation, and the rules of its format that playback relies
// on without checking them: one key per whole frame (or none) in motions,
// field tracks keyed from frame 0 to their end frame, field images that the
// format's reuse rule never decodes over a plain one.
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/endian.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_gs_mdl_impl.h"
#include "engine/vq_mot.h"
#include "engine/vqfa.h"
#include "game/fy_atb.h"
#include "game/map_data.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<u8>;

// A disc file as the file layer gives it: compressed files decoded.
Bytes read_all(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  Bytes b(std::istreambuf_iterator<char>(f), {});
  if (b.size() < 8 || !isSldFile(b.data())) return b;
  Bytes out(sld_decode_size(b.data()));
  EXPECT_EQ(sld_decode_mem(b.data(), b.size(), out.data(), out.size()), SldStatus::Ok) << p;
  return out;
}

std::vector<fs::path> disc_files(const std::string& ext) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(GH_DISC_DIR))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string rel(const fs::path& p) { return fs::relative(p, GH_DISC_DIR).generic_string(); }

class DiscRules : public ::testing::Test {
 protected:
  void SetUp() override { heap_init(); }
  // A copy in a heap block, as the game loads it.
  static u8* load(const u8* data, size_t size) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(size)));
    std::memcpy(p, data, size);
    return p;
  }
};

// Key counts 0 or one per whole frame 0 … ceil(end_frame); visibility keys
// rising from frame 0. The motion is prepared (host order, addresses).
void expect_motion_rules(const _PS2_MOTION* m, const std::string& what) {
  ASSERT_TRUE(motion_prepared(m)) << what;
  const u32 frames = u32(std::ceil(m->end_frame)) + 1;
  for (s32 t = 0; t < m->nobj; ++t) {
    const _PS2_ANIM& a = m->anim[t];
    const std::string at = what + " track " + std::to_string(t);
    for (u16 n : {a.npos, a.nrot, a.nscl}) EXPECT_TRUE(n == 0 || n == frames) << at << ": " << n << " keys";
    const u32 stride = (a.flag & ANIM_OPT12) ? 12 : 8;
    const auto* opt = reinterpret_cast<const u8*>(a.opt.get());
    for (u32 k = 0; k < a.nopt; ++k) {
      s32 f, prev;
      std::memcpy(&f, opt + stride * k, 4);
      if (k == 0) EXPECT_EQ(f, 0) << at << ": first visibility key";
      else {
        std::memcpy(&prev, opt + stride * (k - 1), 4);
        EXPECT_GT(f, prev) << at << ": visibility key " << k;
      }
    }
  }
  if (m->flag & MOT_MORPH)
    for (const _PS2_MORPH_MOTION* r = m->morph_mot.get(); r;) {
      EXPECT_TRUE(r->nkey == 0 || r->nkey == frames) << what << " morph " << r->morph_idx;
      if (!r->next) break;
      r = reinterpret_cast<const _PS2_MORPH_MOTION*>(reinterpret_cast<const u8*>(r) +
                                                     ((16 + 4 * r->nkey + 15) & ~15u));
    }
}

void expect_motion_image(const u8* image, size_t size, const std::string& what) {
  ASSERT_EQ(motion_check(image, size), nullptr) << what;
  _PS2_MOTION* m = InitMotionDataSize(reinterpret_cast<_PS2_MOTION*>(const_cast<u8*>(image)), size);
  expect_motion_rules(m, what);
}

// Entry i of a pack: {data, size}, size 0 when absent.
std::pair<u8*, u32> entry(u8* pack, u32 i) {
  const u32 loc = load_le16(pack + 4);
  if (i >= load_le32(pack)) return {nullptr, 0};
  const u8* e = pack + 8 + i * loc;
  return {pack + load_le32(e), load_le32(e + 4)};
}

void expect_motion_list(u8* list, u32 size, const std::string& what) {
  ASSERT_NE(InitMotionListSize(reinterpret_cast<_PS2_MOTION_LIST*>(list), size), nullptr) << what;
  auto* ml = reinterpret_cast<_PS2_MOTION_LIST*>(list);
  EXPECT_EQ(CheckMotion(ml, 0), 1) << what << ": motion 0, the fallback, absent";
  for (s32 n = 0; n < ml->nmot; ++n)
    if (CheckMotion(ml, n)) expect_motion_rules(GetMotion(ml, n), what + " motion " + std::to_string(n));
}

// A field track in host order at `at`: keys from frame 0, rising, the last
// at the end frame or later.
void expect_track_rules(const u8* img, size_t at, const std::string& what) {
  _FLD_MOT m;
  std::memcpy(&m, img + at, sizeof m);
  ASSERT_GT(m.nkey, 0) << what;
  s32 prev = 0;
  for (s32 k = 0; k < m.nkey; ++k) {
    s32 f;
    std::memcpy(&f, img + at + 32 + size_t(k) * u32(m.key_size), 4);
    if (k == 0) EXPECT_EQ(f, 0) << what << ": first key";
    else EXPECT_GE(f, prev) << what << ": key " << k;
    prev = f;
  }
  EXPECT_GE(prev, m.end_frame) << what << ": last key before the end frame";
}
}  // namespace

TEST_F(DiscRules, EveryMotionKeysEachWholeFrameOrNone) {
  for (const fs::path& p : disc_files(".mot")) {
    const Bytes b = read_all(p);
    expect_motion_image(load(b.data(), b.size()), b.size(), rel(p));
  }
  for (const fs::path& p : disc_files(".btl")) {
    const Bytes b = read_all(p);
    u8* pack = load(b.data(), b.size());
    BtlEntries e{};
    ASSERT_TRUE(btl_check(pack, b.size(), &e)) << rel(p);
    for (int i : {1, 2})
      if (e.size[i]) expect_motion_list(static_cast<u8*>(e.data[i]), e.size[i], rel(p) + " entry " + std::to_string(i));
  }
  for (const fs::path& p : disc_files(".mdl")) {
    if (rel(p) == "common/common.mdl") continue;  // field images (below)
    const Bytes b = read_all(p);
    u8* pack = load(b.data(), b.size());
    ASSERT_EQ(mdl_pack_check(pack, b.size(), 1), nullptr) << rel(p);
    const auto [mot, size] = entry(pack, 2);
    if (size) expect_motion_image(mot, size, rel(p) + " motion");
  }
}

namespace {
// The format's reuse rule over one list of images (offsets in list order,
// the plain ones' ends): a reuse position from the first image on; a
// compressed image whose decoded size (rounded up to 32) fits before its own
// source is decoded there and moves the position on. Such a decode must not
// reach into a plain image, which stays where it is.
void expect_reuse_rule(const Bytes& b, const std::vector<u32>& src, const std::vector<u32>& plain_end,
                       const std::string& what) {
  if (src.empty()) return;
  u64 reuse = src[0];
  for (size_t i = 0; i < src.size(); ++i) {
    if (plain_end[i] || !isSldFile(&b[src[i]])) continue;
    const u64 size = GH_ALIGN_UP(u64(sld_decode_size(&b[src[i]])), u64{32});
    if (reuse + size >= src[i]) continue;
    for (size_t k = 0; k < src.size(); ++k)
      if (plain_end[k]) {
        EXPECT_FALSE(src[k] < reuse + size && reuse < plain_end[k])
            << what << ": image " << i << " decoded over plain image " << k;
      }
    reuse += size;
  }
}

// Both lists of a field image in host order: the model images (a plain
// one ends at its size) and the textures (a plain one reaches to the next
// image or its chunk's end).
void expect_reuse_rules(const Bytes& b, const std::string& what) {
  for (size_t at = 0; at + 8 <= b.size();) {
    u32 id, size;
    std::memcpy(&id, &b[at], 4);
    std::memcpy(&size, &b[at + 4], 4);
    if (!id) break;
    const std::string kind(reinterpret_cast<const char*>(&b[at]), 4);
    s32 n = 0;
    if (kind == "FMDL" || kind == "FTEX") std::memcpy(&n, &b[at + 8], 4);
    std::vector<u32> src, end;
    for (s32 k = 0; k < n; ++k) {
      u32 ofs, len = 0;
      if (kind == "FMDL") {
        std::memcpy(&ofs, &b[at + 16 + 32 * size_t(k)], 4);
        std::memcpy(&len, &b[at + 16 + 32 * size_t(k) + 4], 4);
      } else {
        std::memcpy(&ofs, &b[at + 12 + 4 * size_t(k)], 4);
      }
      src.push_back(ofs);
      end.push_back(ofs + len);
    }
    for (s32 k = 0; k < n; ++k) {
      if (isSldFile(&b[src[k]])) {
        end[k] = 0;
      } else if (kind == "FTEX") {
        u32 next = u32(at + 8 + size);
        for (u32 o : src)
          if (o > src[k]) next = std::min(next, o);
        end[k] = next;
      }
    }
    if (n) expect_reuse_rule(b, src, end, what + " " + kind);
    at += 8 + size;
  }
}

// A field image: the engine's checks, its conversion to host order, then
// every track of its track groups and its light and fog chunks, and the
// reuse rule over its images.
void expect_field(Bytes b, const std::string& what) {
  const FldOrder order = fld_image_order(b.data());
  FldScan scan;
  ASSERT_EQ(fld_check(b.data(), b.size(), order, &scan), nullptr) << what;
  fld_convert(b.data(), order);
  for (size_t at = 0; at + 8 <= b.size();) {
    u32 id, size;
    std::memcpy(&id, &b[at], 4);
    std::memcpy(&size, &b[at + 4], 4);
    if (!id) break;
    const std::string kind(reinterpret_cast<const char*>(&b[at]), 4);
    if (kind == "FSQd" || kind == "FEMv" || kind == "FPMv") {
      s32 n;
      std::memcpy(&n, &b[at + 8], 4);
      for (s32 k = 0; k < n; ++k) {
        u32 ofs;
        std::memcpy(&ofs, &b[at + 12 + 4 * size_t(k)], 4);
        expect_track_rules(b.data(), ofs, what + " " + kind + " track " + std::to_string(k));
      }
    } else if (kind == "FLGt" || kind == "F2Gt" || kind == "FFOg" || kind == "F2Og") {
      expect_track_rules(b.data(), at + 16, what + " " + kind);
    }
    at += 8 + size;
  }
  expect_reuse_rules(b, what);
}
}  // namespace

TEST_F(DiscRules, EveryFieldPassesItsChecksAndKeysItsTracksFromZeroToTheEnd) {
  const std::vector<fs::path> maps = disc_files(".map");
  ASSERT_FALSE(maps.empty());
  for (const fs::path& p : maps) expect_field(read_all(p), rel(p));
  // The common model pack: each entry a field image.
  Bytes common = read_all(fs::path(GH_DISC_DIR) / "common/common.mdl");
  ASSERT_TRUE(vqfa_check(common.data(), common.size()));
  for (u32 i = 0; i < load_le32(common.data()); ++i) {
    const auto [data, size] = entry(common.data(), i);
    if (size) expect_field(Bytes(data, data + size), "common/common.mdl entry " + std::to_string(i));
  }
}

TEST_F(DiscRules, EveryAttributeMapPassesItsChecks) {
  const std::vector<fs::path> atbs = disc_files(".atb");
  ASSERT_FALSE(atbs.empty());
  for (const fs::path& p : atbs) {
    const Bytes b = read_all(p);
    EXPECT_EQ(atb_check(b.data(), b.size()), nullptr) << rel(p);
  }
}
