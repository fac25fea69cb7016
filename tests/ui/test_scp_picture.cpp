// Script pictures and the delayed sound frame by frame: ids, the 30-frame
// removal, a scene change during it, refused names and images, and the
// handle of a delayed sound.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/u_effect.h"
#include "tests/game/test_loader_fixture.h"
#include "tools/lib/tpl_writer.h"
#include "ui/n_easy.h"
#include "ui/scp_picture.h"

namespace {
// A 16 x 16 gradient with alpha, RGB5A3.
std::vector<u8> small_tpl() {
  TplPicture p{16, 16, std::vector<u8>(16 * 16 * 4)};
  for (u32 i = 0; i < 16 * 16; ++i) {
    p.rgba[i * 4] = u8(i), p.rgba[i * 4 + 1] = u8(255 - i), p.rgba[i * 4 + 2] = 40, p.rgba[i * 4 + 3] = u8(i % 16 * 16);
  }
  return tpl_build({TplImage{p, 0x5}});
}

class Picture : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    easy_test_reset();
    scp_picture_test_reset();
    put("scp_tex/test01.tpl", small_tpl());
    // The easy objects' shared draw cell (ended only by its own draw pass,
    // not run here) is made before any block count.
    const _EASY_SPR_TBL row = {0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 0, 0, 0};
    easy_cmn_ctrl_cmd_set(&easy_spr_init_one(&row, 0)->inf, EASY_DELETE);
  }
  void TearDown() override {
    DeleteAllPrgList(&gSystemGrp[1]);
    DeleteAllPrgList(&gSystemGrp[2]);
    LoaderTest::TearDown();
  }
  // One frame: the loaders, the per-map control group, the easy objects'
  // control list and the system list of delayed sounds.
  static void tick() {
    frame();
    TsGrpExec(&TsCtrlGrp2);
    ExecPrgList(&gSystemGrp[1]);
    ExecPrgList(&gSystemGrp[2]);
    vq_alloc_sync();
  }
  // Image data in game memory that the caller keeps.
  static void* kept_image() {
    const std::vector<u8> tpl = small_tpl();
    void* p = _vq_malloc(u32(tpl.size()));
    std::memcpy(p, tpl.data(), tpl.size());
    return p;
  }
  static std::vector<s32> shown() {
    std::vector<s32> ids;
    for (_PICTURE_WORK* p = pic_root.next; p != &pic_root; p = p->next) ids.push_back(p->id);
    return ids;
  }
  static s32 heap_blocks() {
    for (int i = 0; i < 4; ++i) tick();
    return vq_heap_info(gCurHeap)->block_num + vq_heap_info(gSmallHeap)->block_num;
  }
  // A picture loaded by name in task code.
  s32 set_by_name(const char* name) {
    static const char* n;
    static s32 id;
    n = name;
    id = -1;
    static bool done;
    done = false;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      id = scp_picture_set(n, 320, 240, 64, 64, 0, 0, 16, 16);
      done = true;
      TsDoneOne(t);
    }, 0x4000);
    for (int i = 0; i < 100 && !done; ++i) tick();
    return id;
  }
};

TEST_F(Picture, TheSecondKeepsItsIdWhenTheFirstGoesThirtyFramesLater) {
  void* data = kept_image();
  const s32 before = heap_blocks();
  const s32 a = scp_picture_set2(data, 100, 100, 32, 32, 0, 0, 16, 16);
  const s32 b = set_by_name("test01.tpl");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(shown(), (std::vector<s32>{1, 2}));
  _EASY_SPR* first = pic_root.next->spr_ctrl;
  EXPECT_EQ(first->inf.alpha_max, 255.0f);
  EXPECT_EQ(first->spr.z, 100);
  scp_picture_off(77);  // not on show
  scp_picture_off(a);
  EXPECT_EQ(shown(), (std::vector<s32>{2}));
  tick();
  EXPECT_EQ(first->inf.alpha_max, 0.0f);  // fading from the first frame
  s32 gone = 1;
  while (trace_count("picture freed 1") == 0 && gone < 60) tick(), ++gone;
  EXPECT_EQ(gone, 30);
  EXPECT_EQ(shown(), (std::vector<s32>{2}));
  EXPECT_EQ(set_by_name("test01.tpl"), 3);
  scp_picture_off(b);
  scp_picture_off(3);
  for (int i = 0; i < 31; ++i) tick();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(heap_blocks(), before);  // the caller's data stays theirs
  _vq_free(data);
}

TEST_F(Picture, ASceneChangeDuringTheRemovalFreesEverythingOnce) {
  const s32 before = heap_blocks();
  const s32 id = set_by_name("test01.tpl");
  ASSERT_EQ(id, 1);
  scp_picture_off(id);
  for (int i = 0; i < 10; ++i) tick();
  MapJumpDoneExe();
  EXPECT_EQ(trace_count("picture freed 1"), 1);
  for (int i = 0; i < 40; ++i) tick();
  EXPECT_EQ(trace_count("picture freed 1"), 1);
  EXPECT_EQ(heap_blocks(), before);
}

TEST_F(Picture, RefusedNamesAndImagesGiveIdZeroAndADevelopmentLine) {
  std::vector<u8> damaged = small_tpl();
  for (size_t i = 8; i < 24 && i < damaged.size(); ++i) damaged[i] = 0xEE;  // descriptor table offsets
  put("scp_tex/damaged.tpl", damaged);
  const std::vector<u8> whole = small_tpl();
  put("scp_tex/short.tpl", std::vector<u8>(whole.begin(), whole.begin() + 20));
  put("secret.tpl", small_tpl());
  const s32 before = heap_blocks();
  const std::string longname(200, 'a');
  struct Case {
    std::string name, line;
  } cases[] = {
      {"missing.tpl", "dev: picture: scp_tex/missing.tpl not read"},
      {"damaged.tpl", "dev: picture: the image is refused"},
      {"short.tpl", "dev: picture: the image is refused"},
      {"../secret.tpl", "dev: picture: a name outside scp_tex is refused"},
      {"a/../../secret.tpl", "dev: picture: a name outside scp_tex is refused"},
      {longname + ".tpl", "dev: picture: a name outside scp_tex is refused"},
  };
  for (const Case& c : cases) {
    const int had = trace_count(c.line);
    EXPECT_EQ(set_by_name(c.name.c_str()), 0) << c.name;
    EXPECT_EQ(trace_count(c.line), had + 1) << c.name;
  }
  EXPECT_EQ(scp_picture_set2(nullptr, 0, 0, 8, 8, 0, 0, 8, 8), 0);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(heap_blocks(), before);
  EXPECT_EQ(set_by_name("test01.tpl"), 1);  // ids are taken by shown pictures only
  EXPECT_EQ(demo_check(), 0);
}

TEST_F(Picture, DelayedSoundHandleStaysMinusOneUntilTheTenthFrame) {
  s32 h = 55;
  DelayPlaySe(1, 7, 10, &h);
  EXPECT_EQ(h, -1);
  for (int f = 1; f <= 9; ++f) {
    tick();
    EXPECT_EQ(trace_count("se play 7"), 0) << f;
  }
  h = 1234;  // the cell writes the handle only when it plays
  tick();
  EXPECT_EQ(trace_count("se play 7"), 1);
  EXPECT_EQ(trace_count("delayed se played 7 " + std::to_string(h)), 1);
  tick();
  EXPECT_EQ(trace_count("se play 7"), 1);  // once
  for (s32 delay : {0, 1, -5}) {
    DelayPlaySe(1, 8, delay, nullptr);
    tick();
  }
  EXPECT_EQ(trace_count("se play 8"), 3);
}

TEST_F(Picture, ASceneChangeDropsTheDelayedHandlesAddressAndTheSoundStillPlays) {
  auto* h = static_cast<s32*>(_vq_malloc(sizeof(s32)));
  DelayPlaySe(1, 9, 5, h);
  tick();
  MapJumpDoneExe();  // the handle's owner goes with the scene
  *h = 4321;
  for (int i = 0; i < 6; ++i) tick();
  EXPECT_EQ(trace_count("se play 9"), 1);
  EXPECT_EQ(*h, 4321);
  _vq_free(h);
}
}  // namespace
