// Head turns and eye programs over the disc's character: angles folded and
// clamped, the node shares, tracking and its same-side rule, returning to
// rest, release with the model; blinking with the generator reset, fixed
// images, one-shot programs, the texture limit.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include "engine/s_system.h"
#include "engine/vq_face.h"
#include "engine/vq_mot.h"
#include "engine/vq_rand.h"
#include "engine/vq_tex.h"
#include "test_vq_gs_mdl_fixture.h"
#include "tools/disc/models.h"
#include "tools/lib/tpl_writer.h"

using namespace mdltest;

namespace {
s32 programs(s32 head) {
  s32 n = 0;
  for (_PRG_CELL* p = gSystemGrp[head].next; p != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[head]); p = p->next) ++n;
  return n;
}

class Face : public MdlTest {
 public:  // the edge-case table's checks take the fixture
  void SetUp() override {
    MdlTest::SetUp();
    game_srand(1);
    fresh(disc_character_model());
  }
  // A model of its own, no head turn running.
  void fresh(const MdlDesc& d) {
    DeleteAllPrgList(&gSystemGrp[PRG_HEAD]);
    const std::vector<u8> pack = mdl_build(d);
    mdl = InitModelData(load(pack), u32(pack.size()));
    ASSERT_EQ(mdl->version, 1) << last_dev_line();
    head = obj("Frame_turn2");
    body = obj("Frame_turn1");
    if (!head) return;
    // The head node stands 50 above the model's origin, which stands at the
    // world origin facing its default direction.
    std::memset(head->lw_mtx, 0, sizeof head->lw_mtx);
    for (int i = 0; i < 4; ++i) head->lw_mtx[i][i] = 1;
    head->lw_mtx[1][3] = -50;
  }
  // Frames run until no head turn is left (at most 20).
  static s32 run_out() {
    s32 n = 0;
    for (; programs(PRG_HEAD) && n < 20; ++n) frame();
    return n;
  }
  _PS2_OBJ* obj(const char* name) {
    const s32 id = GetModelObjID(mdl, name);
    return id >= 0 ? mdl->root_obj + id : nullptr;
  }
  static void frame() { ExecPrgList(&gSystemGrp[PRG_HEAD]); }
  static _HEAD_PRG* first_turn() { return static_cast<_HEAD_PRG*>(gSystemGrp[PRG_HEAD].next->addr); }
  _EYE_PRG* eyes() const { return static_cast<_EYE_PRG*>(mdl->eye_anime); }
  // The image each eye texture shows, by the texels bound.
  s32 image(s32 k = 0) const {
    _PSI_TEX* t = eyes()->tex[k];
    const u32 now = t->data.raw;
    s32 found = -1;
    for (s32 i = 0; i < TexGetImageNum(t); ++i) {
      TexSetImageFrame(t, i);
      if (t->data.raw == now) found = i;
    }
    TexSetImageFrame(t, found < 0 ? 0 : found);
    return found;
  }
  _PS2_MODEL* mdl = nullptr;
  _PS2_OBJ* head = nullptr;
  _PS2_OBJ* body = nullptr;
};
}  // namespace

// The edge cases of head turning, each on a model of its own.
TEST_F(Face, EdgeCasesOfHeadTurns) {
  struct Case {
    const char* what;
    std::function<void(Face&)> check;
  };
  const Case cases[] = {
      {"yaw 200 in 0 frames: folded to -160, stored clamped",
       [](Face& f) {
         head_rotate2(f.mdl, 0, 0, 200, 0);
         EXPECT_EQ(first_turn()->frame, 1);
         EXPECT_NEAR(first_turn()->end[1], -160.0f, 0.01f);
         EXPECT_EQ(run_out(), 1);
         EXPECT_EQ(f.mdl->head_rot[1], -kHeadYawMax);
         EXPECT_EQ(f.head->rot[2], -9101);  // 5/8, in the third member
         EXPECT_EQ(f.body->rot[2], -5461);  // 3/8
         EXPECT_TRUE(f.head->flag & OBJ_MOT_OVERRIDE);
         EXPECT_TRUE(f.body->flag & OBJ_MOT_OVERRIDE);
       }},
      {"pitch 40 is stored as 4551 units",
       [](Face& f) {
         head_rotate2(f.mdl, 1, 40, 0, 0);
         run_out();
         EXPECT_EQ(f.mdl->head_rot[0], kHeadPitchMax);
         EXPECT_EQ(f.head->rot[1], 2844);
         EXPECT_EQ(f.body->rot[1], 1706);
       }},
      {"yaw -30 in range",
       [](Face& f) {
         head_rotate2(f.mdl, 1, 0, -30, 0);
         run_out();
         EXPECT_EQ(f.mdl->head_rot[1], -5461);
         EXPECT_EQ(f.head->rot[2], -3413);
         EXPECT_EQ(f.body->rot[2], -2047);
       }},
      {"yaw 800 units: head 500, upper body 300",
       [](Face& f) {
         head_set_rot(f.mdl, 0, 800, 0, 1);
         EXPECT_EQ(f.head->rot[2], 500);
         EXPECT_EQ(f.body->rot[2], 300);
       }},
      {"the head-only turn leaves the upper body",
       [](Face& f) {
         head_set_rot(f.mdl, 0, 800, 0, 1);
         const std::array<s32, 3> before = {f.body->rot[0], f.body->rot[1], f.body->rot[2]};
         head_rotate2_head(f.mdl, 3, -100, -50, -100);
         EXPECT_EQ(run_out(), 3);
         EXPECT_NE(f.head->rot[2], 500);
         EXPECT_EQ((std::array<s32, 3>{f.body->rot[0], f.body->rot[1], f.body->rot[2]}), before);
       }},
      {"no model: no turn starts",
       [](Face&) {
         head_rotate2_lock(nullptr, 2, 0, 0, 0, 0);
         head_rotate2(nullptr, 2, 0, 0, 0);
         EXPECT_EQ(programs(PRG_HEAD), 0);
       }},
      {"tracking ends on arriving with life 0, 3 frames later with life 3",
       [](Face& f) {
         head_rotate2_lock(f.mdl, 2, 100, -50, -100, 0);
         EXPECT_EQ(run_out(), 2);
         head_rotate2_lock(f.mdl, 2, 100, -50, -100, 3);
         EXPECT_EQ(run_out(), 5);
         head_rotate2_lock(f.mdl, 0, 100, -50, -100, 0);
         EXPECT_EQ(run_out(), 1);
       }},
      {"a target crossing sides leaves the head on its side",
       [](Face& f) {
         head_rotate2_lock(f.mdl, 4, 100, -50, -100, 20);
         for (int i = 0; i < 4; ++i) frame();
         const s32 side = f.mdl->head_rot[1];
         ASSERT_NE(side, 0);
         for (f32 x : {50.0f, 0.0f, -50.0f, -100.0f}) {
           first_turn()->lock[0] = x;
           frame();
           EXPECT_EQ(f.mdl->head_rot[1] > 0, side > 0) << x;
           EXPECT_NE(f.mdl->head_rot[1], 0) << x;
         }
       }},
      {"head_return ends at rest, its list cleared or not",
       [](Face& f) {
         head_rotate2(f.mdl, 1, 10, 30, 0);
         frame();
         ASSERT_TRUE(f.head->flag & OBJ_MOT_OVERRIDE);
         head_return(f.mdl, 3);
         EXPECT_EQ(run_out(), 3);
         EXPECT_EQ(f.mdl->head_rot[0] | f.mdl->head_rot[1] | f.mdl->head_rot[2], 0);
         EXPECT_FALSE(f.head->flag & OBJ_MOT_OVERRIDE);
         EXPECT_FALSE(f.body->flag & OBJ_MOT_OVERRIDE);
         // Cut short with its list at a map change.
         head_rotate2(f.mdl, 1, 10, 30, 0);
         frame();
         head_return(f.mdl, 10);
         frame();
         EXPECT_NE(f.mdl->head_rot[1], 0);
         DeleteAllPrgList(&gSystemGrp[PRG_HEAD]);
         EXPECT_EQ(f.mdl->head_rot[1], 0);
         EXPECT_FALSE(f.head->flag & OBJ_MOT_OVERRIDE);
       }},
      {"no Frame_turn2: the angles are kept, no node moves",
       [](Face& f) {
         f.fresh(two_boxes());
         head_rotate2(f.mdl, 1, 10, 20, 0);
         frame();
         EXPECT_EQ(f.mdl->head_rot[0], 1820);
         EXPECT_EQ(f.mdl->head_rot[1], 3640);
         for (u32 i = 0; i < f.mdl->nobj; ++i) {
           const _PS2_OBJ& o = f.mdl->root_obj[i];
           EXPECT_EQ(o.rot[0] | o.rot[1] | o.rot[2], 0);
           EXPECT_FALSE(o.flag & OBJ_MOT_OVERRIDE);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh(disc_character_model());
    c.check(*this);
  }
}

TEST_F(Face, NodeWritersGiveFiveAndThreeEighthsInZXYOrder) {
  head_set_rot(mdl, 0, 800, 0, 1);
  head_set_rot(mdl, 16, 0, -8, 1);
  EXPECT_EQ(head->rot[0], -5);
  EXPECT_EQ(head->rot[1], 10);
  EXPECT_EQ(body->rot[0], -3);
  EXPECT_EQ(body->rot[1], 6);
  // body_f 0: the upper body keeps what it had.
  head_set_rot(mdl, 0, 1600, 0, 0);
  EXPECT_EQ(head->rot[2], 1000);
  EXPECT_EQ(body->rot[0], -3);
  // Blended by k = 0.25 with the previous rotation: 1000 × 0.25 + 500 × 0.75.
  head_set_rot2(mdl, 0, 800, 0, 1, 0.25f);
  EXPECT_EQ(head->rot[2], 625);
  // rz is not clamped, and its shares do not overflow.
  head_set_rot(mdl, 0, 0, 0x7FFFFFFF, 1);
  EXPECT_EQ(mdl->head_rot[2], 0x7FFFFFFF);
  EXPECT_EQ(head->rot[0], s32((s64(0x7FFFFFFF) * 5) / 8));
}

TEST_F(Face, AHeadWithoutTheUpperBodyTakesTheWholeAngle) {
  MdlDesc d = disc_character_model();
  d.objects[1].name = "spine";
  const std::vector<u8> pack = mdl_build(d);
  mdl = InitModelData(load(pack), u32(pack.size()));
  _PS2_OBJ* h = obj("Frame_turn2");
  head_set_rot2(mdl, 100, 200, 300, 1, 0.5f);  // unblended without the upper body
  EXPECT_EQ(h->rot[0], 300);
  EXPECT_EQ(h->rot[1], 100);
  EXPECT_EQ(h->rot[2], 200);
}

TEST_F(Face, TurnsInterpolateOverTheirFrames) {
  head_rotate2(mdl, 4, 0, 40, 0);
  std::vector<s32> yaw;
  for (int i = 0; i < 6; ++i) {
    frame();
    yaw.push_back(mdl->head_rot[1]);
  }
  // 39.9957 degrees (7281 units) in quarters, truncated.
  EXPECT_EQ(yaw, (std::vector<s32>{1820, 3640, 5460, 7281, 7281, 7281}));
  EXPECT_EQ(programs(PRG_HEAD), 0);
}

TEST_F(Face, AimingTurnsTowardThePoint) {
  // A point level with the head, 45 degrees from the facing (-z) toward +x:
  // the turn's end is the yaw less the head's current angle, so a fresh
  // head turns by -45.
  head_rotate2_lock(mdl, 1, 100, -50, -100, 0);
  EXPECT_NEAR(first_turn()->end[1], -45.0f, 1.0f);
  EXPECT_NEAR(first_turn()->end[0], 0.0f, 1.0f);
  frame();
  EXPECT_NEAR(mdl->head_rot[1] * 360.0f / 65536.0f, -45.0f, 1.0f);
  // The same point raised by its distance (y grows downward): pitch +45;
  // toward -x: yaw +45.
  fresh(disc_character_model());
  head_rotate2_lock(mdl, 1, 100, -50 - 141.42136f, -100, 0);
  EXPECT_NEAR(first_turn()->end[0], 45.0f, 1.0f);
  fresh(disc_character_model());
  head_rotate2_lock(mdl, 1, -100, -50, -100, 0);
  EXPECT_NEAR(first_turn()->end[1], 45.0f, 1.0f);
}

TEST_F(Face, ReleasingTheModelEndsItsPrograms) {
  // Another model's turn stays.
  const std::vector<u8> pack = mdl_build(two_boxes());
  _PS2_MODEL* other = InitModelData(load(pack), u32(pack.size()));
  head_rotate2(other, 10, 0, 10, 0);
  head_rotate2(mdl, 10, 0, 30, 0);
  head_return(mdl, 10);
  init_eye_anime(mdl, 0, 0, 5);  // a one-shot blink in another list
  frame();
  ASSERT_EQ(programs(PRG_HEAD), 3);
  FreeModelWork(mdl);
  EXPECT_EQ(programs(PRG_HEAD), 1);
  EXPECT_EQ(programs(PRG_EYE), 0);
  EXPECT_EQ(programs(5), 0);
  EXPECT_EQ(first_turn()->mdl, other);
  frame();  // nothing writes into the released model (sanitizer build)
  EXPECT_GT(other->head_rot[1], 0);
}

TEST_F(Face, BlinkingFollowsTheTableWithRandomPauses) {
  // Set-up made the program: 90 frames at least, 60 of random range.
  _EYE_PRG* e = eyes();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ntex, 1);
  EXPECT_EQ(e->f1, 90);
  EXPECT_EQ(e->f2, 60);
  EXPECT_EQ(e->anime, -1);
  game_srand(7);
  // Frames in the pause (state 1) counted per pause; the image after every
  // frame that began in the blink state.
  std::vector<s32> pauses;
  std::string blinks;
  s32 run = 0;
  for (int f = 0; f < 3000; ++f) {
    const s32 was = e->cell.status;
    ExecPrgList(&gSystemGrp[PRG_EYE]);
    if (was == 1) {
      ++run;
      continue;
    }
    if (run) pauses.push_back(run);
    run = 0;
    if (was == 2) blinks += char('0' + image());
  }
  // A pause of 3 frames leads to the double blink; the others are 91 … 150.
  s32 doubles = 0;
  bool prev_double = false;
  for (s32 p : pauses) {
    const bool dbl = p == 3;
    if (dbl) {
      ++doubles;
      EXPECT_FALSE(prev_double) << "two double blinks in one cycle";
    } else {
      EXPECT_GE(p, 91);
      EXPECT_LE(p, 150);
    }
    prev_double = dbl;
  }
  EXPECT_GT(doubles, 0);
  EXPECT_LT(doubles, s32(pauses.size()) / 2);
  // Every pause ends in a blink of 1, 2, 2, 1, 0.
  ASSERT_GE(blinks.size(), 5 * pauses.size());
  for (size_t at = 0; at < 5 * pauses.size(); at += 5) EXPECT_EQ(blinks.substr(at, 5), "12210") << at;
}

TEST_F(Face, AFixedImageHoldsAndMinusOneResumes) {
  _EYE_PRG* e = eyes();
  ExecPrgList(&gSystemGrp[PRG_EYE]);  // a new cycle: the pause is drawn
  const s32 wait = e->wait;
  set_eye_anime(mdl, 2);
  for (int f = 0; f < 200; ++f) {
    ExecPrgList(&gSystemGrp[PRG_EYE]);
    ASSERT_EQ(image(), 2) << f;
  }
  EXPECT_EQ(e->wait, wait);
  set_eye_anime(mdl, -1);
  ExecPrgList(&gSystemGrp[PRG_EYE]);
  EXPECT_EQ(e->wait, wait - 1);
  EXPECT_EQ(e->cell.status, 1);
}

TEST_F(Face, AOneShotBlinksOnceAndEndsOpen) {
  del_eye_anime(mdl);
  EXPECT_EQ(mdl->eye_anime, nullptr);
  EXPECT_EQ(programs(PRG_EYE), 0);
  _EYE_PRG* e = init_eye_anime(mdl, 0, 0, PRG_EYE);
  ASSERT_NE(e, nullptr);
  _PSI_TEX* t = e->tex[0];
  std::vector<u32> data;
  for (s32 i = 0; i < 3; ++i) {
    TexSetImageFrame(t, i);
    data.push_back(t->data.raw);
  }
  TexSetImageFrame(t, 0);
  std::string seen;
  for (int f = 0; f < 10 && programs(PRG_EYE); ++f) {
    ExecPrgList(&gSystemGrp[PRG_EYE]);
    seen += char('0' + (std::find(data.begin(), data.end(), t->data.raw) - data.begin()));
  }
  // A new cycle, one frame of pause (wait 0), then the blink.
  EXPECT_EQ(seen, "0012210");
  EXPECT_EQ(programs(PRG_EYE), 0);
  EXPECT_EQ(t->data.raw, data[0]);
}

TEST_F(Face, EyeProgramsOnlyForEyeTexturesAndAtMostFour) {
  const std::vector<u8> boxes = mdl_build(two_boxes());
  _PS2_MODEL* plain = InitModelData(load(boxes), u32(boxes.size()));
  EXPECT_EQ(plain->eye_anime, nullptr);
  set_eye_anime(plain, 2);
  EXPECT_EQ(plain->eye_anime, nullptr);
  EXPECT_EQ(init_eye_anime(plain, 90, 60, PRG_EYE), nullptr);

  TplPicture p;
  p.w = p.h = 4;
  p.rgba.assign(4 * 4 * 4, 200);
  const std::vector<u8> img = tpl_build({TplImage{p, GX_TF_RGB5A3}});
  MdlDesc d = two_boxes();
  d.textures = {{"a_eye.tpl", tple_build("a_eye", {img, img})},  {"one_eye.tpl", tple_build("one_eye", {img})},
                {"b_eye.tpl", tple_build("b_eye", {img, img})},  {"mouth.tpl", tple_build("mouth", {img, img})},
                {"c_eye.tpl", tple_build("c_eye", {img, img})},  {"d_eye.tpl", tple_build("d_eye", {img, img})},
                {"e_eye.tpl", tple_build("e_eye", {img, img})}};
  const std::vector<u8> pack = mdl_build(d);
  err_print_buf_max = err_print_buf_cur = 0;
  _PS2_MODEL* many = InitModelData(load(pack), u32(pack.size()));
  auto* e = static_cast<_EYE_PRG*>(many->eye_anime);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->ntex, 4);
  const char* names[] = {"a_eye", "b_eye", "c_eye", "d_eye"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(TexGetName(e->tex[i]), names[i]);
  EXPECT_NE(last_dev_line().find("more than 4 eye textures"), std::string::npos) << last_dev_line();
  // Bad list heads are refused.
  EXPECT_EQ(init_eye_anime(many, 90, 60, -1), nullptr);
  EXPECT_EQ(init_eye_anime(many, 90, 60, PRG_HEAD_COUNT), nullptr);
}

TEST_F(Face, ThePauseOfALargeRangeDoesNotOverflow) {
  del_eye_anime(mdl);
  _EYE_PRG* e = init_eye_anime(mdl, 10, 0x7FFFFFFF, PRG_EYE);
  game_srand(3);
  const s32 r = game_rand() & 0x7FFF;
  game_srand(3);
  ExecPrgList(&gSystemGrp[PRG_EYE]);
  EXPECT_EQ(e->wait, s32(10 + ((s64(0x7FFFFFFF) * r) >> 15)));
  EXPECT_GE(e->wait, 10);
}
