// The enemy book viewer's parts on small sheets in memory: the step to the
// next known entry, the data panel, the camera fit, and model packs from
// the disc that are damaged.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "menu/ruv_39.h"
#include "menu/ruv_books.h"
#include "tests/engine/pkt_fixture.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

namespace {
template <size_t N>
void put_text(char (&dst)[N], const std::string& s) {
  std::memset(dst, 0, N);
  std::memcpy(dst, s.data(), std::min(s.size(), N));
}

class BookViewer : public ::testing::Test {
 protected:
  _RUV_WORK w{};
  RUV_39_WORK p{};
  std::string trace = testing::TempDir() + "viewer_trace_" + std::to_string(::getpid()) + ".txt";
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    easy_test_reset();
    ruv_common_test_reset();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    gh_trace_open(trace.c_str());
    p.w = &w;
    camera_init(&p.cam);
    p.cam.fov = 20.0f;
    p.cam.projection = 879.193f;
  }
  void TearDown() override {
    gh_trace_close();
    std::remove(trace.c_str());
    enemy_book_param_sheet = enemy_param_sheet = nullptr;
    GXHostResetForTest();
  }
  std::vector<std::string> dev_lines() {
    gh_trace_close();
    std::vector<std::string> out;
    std::ifstream f(trace);
    for (std::string l; std::getline(f, l);)
      if (l.rfind("dev: ", 0) == 0) out.push_back(l);
    gh_trace_open(trace.c_str());
    return out;
  }
  static PARAM_SHEET* sheet(void* rows, s32 n) {
    auto* sh = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
    sh->tag = rows;
    sh->tag_max = s16(n);
    return sh;
  }
  // A book of n entries, entry k of enemy k; enemy rows for ids 1..named.
  static ENEMY_BOOK_PARAM_SHEET_TAG* book(s32 n, s32 named) {
    auto* b = static_cast<ENEMY_BOOK_PARAM_SHEET_TAG*>(_vq_mallocf(u32((n + 1) * sizeof(ENEMY_BOOK_PARAM_SHEET_TAG)), 0));
    for (s32 k = 0; k < n; ++k) b[k].id = u16(k + 1), b[k].enemy_id = u16(k + 1);
    enemy_book_param_sheet = sheet(b, n);
    auto* e = static_cast<ENEMY_PARAM_SHEET_TAG*>(_vq_mallocf(u32((named + 1) * sizeof(ENEMY_PARAM_SHEET_TAG)), 0));
    for (s32 k = 0; k < named; ++k) {
      e[k].id = u16(k + 1);
      put_text(e[k].name, "E" + std::to_string(k + 1));
      put_text(e[k].item1, "0");
      put_text(e[k].item2, "0");
      e[k].hp_max_2 = 40;
    }
    enemy_param_sheet = sheet(e, named);
    return b;
  }
  // A pack image in a heap block of its own size, as the loader hands it on.
  static void* block(const std::vector<u8>& bytes) {
    void* d = _vq_malloc(u32(bytes.size()));
    std::memcpy(d, bytes.data(), bytes.size());
    vq_set_file_size(d, u32(bytes.size()));
    return d;
  }
};
}  // namespace

// Stepping over known entries of a book of five: wrapping both ways, and
// with one known entry (or none) the entry itself.
TEST_F(BookViewer, NextKnownEntryWrapsAndStaysAlone) {
  book(5, 5);
  const struct {
    std::vector<s32> known;
    s32 now, change, want;
  } cases[] = {
      {{2, 4}, 2, 1, 4}, {{2, 4}, 4, 1, 2}, {{2, 4}, 2, -1, 4}, {{1, 5}, 1, -1, 5},
      {{3}, 3, 1, 3},    {{3}, 3, -1, 3},   {{}, 2, 1, 2},
  };
  for (const auto& c : cases) {
    std::memset(GameEnv.enemy, 0, sizeof GameEnv.enemy);
    for (s32 id : c.known) GameEnv.enemy[id] = 1;
    EXPECT_EQ(get_next_book_enemy(c.now, c.change), c.want) << c.now << " " << c.change;
  }
}

// The panel: 12,000 kills show 999 in full-width digits, the first-kill
// level, items named "0" leave texts empty; an entry without an enemy row
// shows empty texts and single spaces.
TEST_F(BookViewer, PanelCapsTheKillsAndBlanksAnEntryWithoutARow) {
  book(3, 2);
  GameEnv.enemy[2] = 12000;
  GameEnv.enemy2[2] = 7;
  w.view_party_no = 2;
  update_ruv_39_info(&p);
  EXPECT_STREQ(p.fnt_data[0], "００２");
  EXPECT_STREQ(p.text[0], "E2");
  EXPECT_STREQ(p.fnt_data[1], "４０");
  EXPECT_STREQ(p.fnt_data[4], "７");
  EXPECT_STREQ(p.fnt_data[5], "９９９");
  EXPECT_STREQ(p.text[1], "");
  EXPECT_STREQ(p.text[2], "");
  w.view_party_no = 3;
  update_ruv_39_info(&p);
  EXPECT_STREQ(p.fnt_data[0], "００３");
  EXPECT_STREQ(p.text[0], "");
  for (s32 k = 1; k < 6; ++k) EXPECT_STREQ(p.fnt_data[k], " ") << k;
}

// The camera fit by the row's scale and updown; a scale of 0 or not finite
// counts as 1; an entry without an enemy row keeps the camera.
TEST_F(BookViewer, CameraFitByScaleAndUpdown) {
  ENEMY_BOOK_PARAM_SHEET_TAG* b = book(3, 2);
  const struct {
    f32 scale, updown;
    f32 x, y, z;
  } cases[] = {
      {2.0f, 5.0f, 5.0f, 5.0f, -35.0f},
      {0.5f, 0.0f, 20.0f, -20.0f, -140.0f},
      {0.0f, 1.0f, 10.0f, -9.0f, -70.0f},
      {NAN, 0.0f, 10.0f, -10.0f, -70.0f},
      {INFINITY, 0.0f, 10.0f, -10.0f, -70.0f},
  };
  for (const auto& c : cases) {
    b[0].scale = c.scale, b[0].updown = c.updown;
    ruv_39_camera_fit(&p, 1);
    EXPECT_FLOAT_EQ(p.cam.view[0], c.x) << c.scale;
    EXPECT_FLOAT_EQ(p.cam.view[1], c.y) << c.scale;
    EXPECT_FLOAT_EQ(p.cam.view[2], c.z) << c.scale;
  }
  p.cam.view[0] = 1.0f;
  ruv_39_camera_fit(&p, 3);
  EXPECT_FLOAT_EQ(p.cam.view[0], 1.0f);
}

// Damaged model packs build no model, with a development line, and leave
// no viewer object behind.
TEST_F(BookViewer, DamagedPacksAreRefused) {
  book(1, 1);
  MdlDesc figure = disc_figure_model();
  const std::vector<u8> model = mdl_build(figure), motion = mot_build(disc_idle_motion());
  std::vector<u8> cut(model.begin(), model.begin() + s64(model.size() / 3));
  std::vector<u8> past = pack_build({{"m001_base.mdl", model}});
  std::memcpy(&past[12], "\xff\xff\xff\x00", 4);  // entry 0's size past the pack
  std::vector<u8> long_name = pack_build({{"m001_base.mdl", model}}, 24);
  std::memcpy(&long_name[16], "m001_base.mdlxyz", 16);  // the name's 16 bytes without an end
  const struct {
    const char* what;
    std::vector<u8> pack;
  } cases[] = {
      {"entries past the pack", past},
      {"a model cut short", pack_build({{"m001_base.mdl", cut}, {"m001_idle.mot", motion}})},
      {"a motion of 0 frames", pack_build({{"m001_base.mdl", model}, {"m001_idle.mot", mot_build(MotDesc{})}})},
      {"a name of 16 characters without end", long_name},
  };
  for (const auto& c : cases) {
    void* d = block(c.pack);
    const size_t before = dev_lines().size();
    RUV_39_MDL* rec = ruv_39_obj_entry(d, 1);
    EXPECT_EQ(rec, nullptr) << c.what;
    ruv_39_obj_free(rec);
    EXPECT_GT(dev_lines().size(), before) << c.what;
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) EXPECT_NE(o->id, s16(RUV_39_OBJ_ID)) << c.what;
    _vq_free(d);
  }
  // The sound pack builds and frees.
  void* d = block(pack_build({{"m001_base.mdl", model}, {"m001_idle.mot", motion}}));
  RUV_39_MDL* rec = ruv_39_obj_entry(d, 1);
  ASSERT_NE(rec, nullptr);
  ASSERT_NE(rec->obj, nullptr);
  EXPECT_NE(rec->obj->mot, nullptr);
  ruv_39_obj_free(rec);
  _vq_free(d);
}

// The motion number comes from the record's first name: inside the list of
// 3072 the pack's motion is entered under it; outside (one past the end, or
// a number too large for an int) nothing is entered there, the model's own
// motion serves under 0, with a development line.
TEST_F(BookViewer, MotionNumberOutsideTheListFallsBackToTheModels) {
  MdlDesc talker = disc_character_model();
  talker.motion = mot_build(disc_talk_motion());
  const std::vector<u8> model = mdl_build(talker), motion = mot_build(disc_idle_motion());
  const struct {
    const char* name;
    s32 num;  // the number entered, -1 the fallback to 0
  } cases[] = {{"2971.mdl", 3071}, {"2972.mdl", -1}, {"99999999999.mdl", -1}, {"m001_idle.mdl", 0}};
  for (const auto& c : cases) {
    RUV_39_MDL src{};
    src.n = 1;
    std::strcpy(src.list[0], c.name);
    src.mdl_data = block(model);
    src.mdl_size = s32(model.size());
    src.mot_data = block(motion);
    src.mot_size = s32(motion.size());
    void* const mdl_data = src.mdl_data;
    void* const mot_data = src.mot_data;
    const size_t before = dev_lines().size();
    const f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    RUV_39_MDL* rec = ruv_2d_obj_entry(&src, pos, 0, RUV_39_OBJ_ID, 0);
    ASSERT_NE(rec, nullptr) << c.name;
    ASSERT_NE(rec->obj, nullptr) << c.name;
    const s32 num = c.num < 0 ? 0 : c.num;
    EXPECT_EQ(rec->motnum[0], num) << c.name;
    EXPECT_EQ(rec->obj->motnum, num) << c.name;
    _PS2_MOTION* const entered = GetMotion(rec->mol, num);
    if (c.num < 0) {
      EXPECT_EQ(entered, rec->mdl->motion) << c.name << ": the model's own";
      EXPECT_NE(entered, static_cast<_PS2_MOTION*>(mot_data)) << c.name;
      const std::vector<std::string> lines = dev_lines();
      ASSERT_EQ(lines.size(), before + 1) << c.name;
      EXPECT_NE(lines.back().find("outside the list"), std::string::npos) << lines.back();
    } else {
      EXPECT_EQ(entered, static_cast<_PS2_MOTION*>(mot_data)) << c.name << ": the pack's";
      EXPECT_EQ(dev_lines().size(), before) << c.name;
    }
    ruv_39_obj_free(rec);
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) EXPECT_NE(o->id, s16(RUV_39_OBJ_ID)) << c.name;
    _vq_free(mot_data);
    _vq_free(mdl_data);
  }
}
