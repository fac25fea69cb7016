// The TV set's pictures: looked up in the common pack before the
// programme's, none from a pack that lacks them or holds a damaged image.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "menu/ruv_tv.h"
#include "tests/game/test_loader_fixture.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/tpl_writer.h"
#include "ui/n_easy.h"
#include "ui/scp_picture.h"

namespace {
// A flat 8 x 8 picture of one grey.
std::vector<u8> tv_tpl(u8 grey) {
  TplPicture p{8, 8, std::vector<u8>(8 * 8 * 4, grey)};
  return tpl_build({TplImage{p, 0x5}});
}
void* in_game_memory(const std::vector<u8>& bytes) {
  void* p = _vq_malloc(u32(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

class TvPicture : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    easy_test_reset();
    scp_picture_test_reset();
    const _EASY_SPR_TBL row = {0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 0, 0, 0};
    easy_cmn_ctrl_cmd_set(&easy_spr_init_one(&row, 0)->inf, EASY_DELETE);
  }
  void TearDown() override {
    tv_data[0] = tv_data[1] = nullptr;
    tv_data_size[0] = tv_data_size[1] = 0;
    DeleteAllPrgList(&gSystemGrp[1]);
    DeleteAllPrgList(&gSystemGrp[2]);
    LoaderTest::TearDown();
  }
  static void pack(s32 k, const std::vector<PackEntry>& entries) {
    const std::vector<u8> bytes = pack_build(entries);
    tv_data[k] = in_game_memory(bytes);
    tv_data_size[k] = u32(bytes.size());
  }
  // The texture data the picture on show draws from.
  static const void* shown_data() { return pic_root.next != &pic_root ? pic_root.next->data : nullptr; }
};
}  // namespace

TEST_F(TvPicture, CommonPackFirstThenTheProgrammesNoneFromNeither) {
  std::vector<u8> damaged = tv_tpl(9);
  damaged.resize(20);  // the descriptor table cut off
  pack(0, {{"tv_common_001.tpl", tv_tpl(10)}, {"shared.tpl", tv_tpl(20)}, {"cut.tpl", damaged}});
  pack(1, {{"shared.tpl", tv_tpl(30)}, {"tv_cat_dream_001.tpl", tv_tpl(40)}});
  const u8* common = static_cast<const u8*>(tv_data[0]);
  const u8* own = static_cast<const u8*>(tv_data[1]);
  const auto in = [](const void* p, const u8* pack, s32 k) {
    return p >= pack && static_cast<const u8*>(p) < pack + tv_data_size[k];
  };
  const s32 a = scp_tv_picture_set("shared", 0);
  ASSERT_NE(a, 0);
  EXPECT_TRUE(in(shown_data(), common, 0)) << "a picture in both packs comes from the common one";
  const s32 b = scp_tv_picture_set("tv_cat_dream_001", a);
  ASSERT_NE(b, 0);
  EXPECT_NE(b, a);
  EXPECT_EQ(pic_root.next->id, b) << "the old picture is removed";
  EXPECT_TRUE(in(shown_data(), own, 1));
  EXPECT_EQ(scp_tv_picture_set("tv_nothing", b), 0) << "in neither pack";
  EXPECT_EQ(scp_tv_picture_set("cut", 0), 0) << "a damaged image";
  EXPECT_EQ(pic_root.next, &pic_root) << "nothing on show: the bars show through";
  // Without the programme's pack only the common one is searched; a name
  // too long for an entry finds nothing.
  tv_data[1] = nullptr;
  EXPECT_EQ(scp_tv_picture_set("tv_cat_dream_001", 0), 0);
  EXPECT_NE(scp_tv_picture_set("tv_common_001", 0), 0);
  EXPECT_EQ(scp_tv_picture_set(std::string(80, 'x').c_str(), 0), 0);
}
