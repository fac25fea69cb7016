// Motion lists: a loaded pack prepared in place, created lists and their
// copies, and the look-ups with their fallback to motion 0.
#include "engine/endian.h"
#include "engine/vqfa.h"
#include "test_vq_mot_fixture.h"

using namespace mottest;

namespace {
// A pack of `n` motions whose end frames are their numbers; `empty` absent.
std::vector<u8> pack_of(s32 n, s32 empty = -1) {
  std::vector<std::vector<u8>> ms;
  for (s32 i = 0; i < n; ++i) {
    MotDesc d = small_motion(i % 2 == 1);
    d.end_frame = f32(i);
    // One key a frame: the keyed tracks cut or held at their last key.
    for (MotTrack& t : d.tracks) {
      if (!t.pos.empty()) t.pos.resize(size_t(i) + 1, t.pos.back());
      if (!t.rot.empty()) t.rot.resize(size_t(i) + 1, t.rot.back());
      if (!t.scl.empty()) t.scl.resize(size_t(i) + 1, t.scl.back());
    }
    for (MotMorph& m : d.morphs)
      if (!m.keys.empty()) m.keys.resize(size_t(i) + 1, m.keys.back());
    ms.push_back(i == empty ? std::vector<u8>{} : mot_build(d));
  }
  return mot_list_build(ms);
}
u32 end_free() { return vq_heap_get_end_free_size(gCurHeap); }
}  // namespace

TEST_F(MotTest, InitMotionListPreparesAndNumbersEveryEntry) {
  auto* ml = reinterpret_cast<_PS2_MOTION_LIST*>(load(pack_of(40, 7)));
  ASSERT_EQ(InitMotionList(ml), ml);
  EXPECT_EQ(ml->nmot, 40);
  EXPECT_EQ(ml->flag, 0);
  for (s32 i = 0; i < 40; ++i) {
    EXPECT_EQ(CheckMotion(ml, i), i == 7 ? 0 : 1) << i;
    _PS2_MOTION* m = GetMotion(ml, i);
    EXPECT_EQ(m->list_num, i == 7 ? 0 : i) << i;
    EXPECT_EQ(m->end_frame, i == 7 ? 0.0f : f32(i)) << i;
  }
  EXPECT_EQ(err_print_buf_max, 0) << last_dev_line();
}

struct Lookup {
  const char* what;
  s32 n;
  s32 check;
  s32 motion;  // end frame of the motion GetMotion gives
};
TEST_F(MotTest, LookupsFallBackToMotionZero) {
  // Entry 5 is left unprepared by damaging it.
  std::vector<u8> pack = pack_of(40);
  const u32 off5 = load_le32(&pack[8 + 5 * vqfa_loc_size(pack.data())]);
  store_be32(&pack[off5 + 12], 0x7FFFFFFF);  // entry 5 is big-endian: its track count
  auto* ml = reinterpret_cast<_PS2_MOTION_LIST*>(load(pack));
  InitMotionList(ml);
  EXPECT_NE(last_dev_line().find("motion data error"), std::string::npos);
  const Lookup cases[] = {
      {"in range", 3, 1, 3},  {"past the end", 99, 0, 0},  {"at the count", 40, 0, 0},
      {"unprepared", 5, 0, 0}, {"negative", -1, 0, 0},     {"most negative", INT32_MIN, 0, 0},
  };
  for (const Lookup& c : cases) {
    EXPECT_EQ(CheckMotion(ml, c.n), c.check) << c.what;
    EXPECT_EQ(GetMotion(ml, c.n)->end_frame, f32(c.motion)) << c.what;
  }
  EXPECT_EQ(GetMotion(nullptr, 0), nullptr);
  EXPECT_EQ(CheckMotion(nullptr, 0), 0);
}

TEST_F(MotTest, ADamagedPackIsAnEmptyList) {
  std::vector<u8> pack = pack_of(3);
  store_le32(&pack[0], 1000);  // the directory passes the image's end
  auto* ml = reinterpret_cast<_PS2_MOTION_LIST*>(load(pack));
  InitMotionList(ml);
  EXPECT_NE(last_dev_line().find("motion list"), std::string::npos);
  EXPECT_EQ(CheckMotion(ml, 0), 0);
  EXPECT_EQ(GetMotion(ml, 0), nullptr);
}

TEST_F(MotTest, CreatedListsTakeReplaceAndFreeTheirMotions) {
  const u32 before = end_free();
  _PS2_MOTION_LIST* ml = CreateMotionList(3072, nullptr);
  ASSERT_NE(ml, nullptr);
  EXPECT_EQ(ml->nmot, 3072);
  EXPECT_EQ(load_le16(&ml->loc_size), 32);
  EXPECT_EQ(ml->flag, MOT_LIST_CREATED);
  EXPECT_EQ(CheckMotion(ml, 0), 0);
  EXPECT_EQ(GetMotion(ml, 1), nullptr);  // entry 0 is empty
  _PS2_MOTION* a = InitMotionData(load_mot(mot_build(small_motion())));
  _PS2_MOTION* b = InitMotionData(load_mot(mot_build(small_motion(true))));
  _PS2_MOTION* raw = load_mot(mot_build(small_motion()));
  EXPECT_EQ(AddMotionList(ml, a, 0), nullptr);
  EXPECT_EQ(AddMotionList(ml, b, 0), a);
  EXPECT_EQ(AddMotionList(ml, a, 3071), nullptr);
  EXPECT_EQ(AddMotionList(ml, raw, 9), nullptr);
  EXPECT_EQ(GetMotion(ml, 0), b);
  EXPECT_EQ(GetMotion(ml, 3071), a);
  EXPECT_EQ(CheckMotion(ml, 9), 0);
  EXPECT_EQ(GetMotion(ml, 9), b);
  // Outside the list: refused, nothing written.
  const s32 lines = err_print_buf_max;
  EXPECT_EQ(AddMotionList(ml, a, 3072), nullptr);
  EXPECT_EQ(AddMotionList(ml, a, -1), nullptr);
  EXPECT_EQ(err_print_buf_max, lines + 2);
  EXPECT_EQ(GetMotion(ml, 0), b);
  FreeMotionList(ml);
  EXPECT_EQ(end_free(), before);
}

TEST_F(MotTest, TheCopyFormCopiesThePreparedMotionsOfAPack) {
  auto* src = reinterpret_cast<_PS2_MOTION_LIST*>(load(pack_of(4, 2)));
  InitMotionList(src);
  const u32 before = end_free();
  // A list shorter than the pack takes only its own entries.
  _PS2_MOTION_LIST* ml = CreateMotionList(3, src);
  ASSERT_NE(ml, nullptr);
  EXPECT_EQ(CheckMotion(ml, 2), 0);
  for (s32 i : {0, 1}) {
    _PS2_MOTION* m = GetMotion(ml, i);
    ASSERT_NE(m, GetMotion(src, i));
    EXPECT_EQ(m->end_frame, f32(i));
    EXPECT_EQ(m->list_num, i);
    EXPECT_EQ(m->anim[0].pos.get(), GetMotion(src, i)->anim[0].pos.get());  // the pack's key data
  }
  FreeMotionList(ml);
  EXPECT_EQ(end_free(), before);
}

#include "tools/lib/disc_writer.h"

// The disc's walk and the character's two motion lists prepare cleanly.
TEST_F(MotTest, TheDiscMotionsPrepare) {
  _PS2_MOTION* walk = InitMotionData(load_mot(read_whole_file(std::string(GH_DISC_DIR) + "/character/m066/m066_test.mot")));
  EXPECT_TRUE(motion_prepared(walk)) << last_dev_line();
  EXPECT_EQ(walk->nobj, 6);
  EXPECT_EQ(walk->end_frame, 24.0f);
  EXPECT_EQ(walk->anim[0].npos, 25);
  const std::vector<u8> btl = read_whole_file(std::string(GH_DISC_DIR) + "/btl/1031.btl");
  u8* pack = load(btl);
  ASSERT_TRUE(vqfa_check(pack, btl.size()));
  for (s32 e : {1, 2}) {
    auto* ml = InitMotionList(static_cast<_PS2_MOTION_LIST*>(vqfa_data(pack, e)));
    EXPECT_EQ(ml->nmot, 2);  // idle and walk; the walk named in reverse and the talk
    for (s32 i = 0; i < ml->nmot; ++i) EXPECT_EQ(CheckMotion(ml, i), 1) << e << " " << i;
  }
  EXPECT_EQ(err_print_buf_max, 0) << last_dev_line();
}

// An entry over the directory would change the directory as it is prepared.
TEST_F(MotTest, APackWithAMotionOverItsDirectoryIsAnEmptyList) {
  std::vector<u8> pack = pack_of(2);
  store_le32(&pack[8], 0);  // entry 0 starts at the pack's start
  auto* ml = reinterpret_cast<_PS2_MOTION_LIST*>(load(pack));
  InitMotionList(ml);
  EXPECT_NE(last_dev_line().find("damaged pack"), std::string::npos);
  EXPECT_EQ(GetMotion(ml, 1), nullptr);
}
