// Battle objects drawn by the draw hook, whole frames: a figure enemy with
// the nodes of a battle pack standing on a floor at y 0, looked at from 45
// degrees above (the camera 300 above and before the point 40 above the
// origin); its outline and fade, fill colours, shadows and the
// developer boxes, the node positions the draw refreshes, and nothing after
// the result fade.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sdw.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/gfx/model_gfx.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/mot_writer.h"

using namespace gfxtest;

namespace {
constexpr f32 kC = 0.70710678f;
constexpr f32 kFloor = 150.0f;
constexpr u64 kOutlined = 0xcf8da98266d89930ull;  // the opaque outlined enemy

// The figure with nodes at its head top, middle, face and feet.
MdlDesc battle_figure() {
  MdlDesc d = mdl_figure();
  const struct {
    const char* name;
    f32 y;
  } nodes[] = {{"Frame_a", -102}, {"Frame_b", -50}, {"Frame_c", -86}, {"Frame_root", 0}, {"Frame_kao", -86}};
  for (const auto& n : nodes) {
    MdlObject o;
    o.name = n.name;
    o.parent = 0;
    o.pos[1] = n.y;
    d.objects.push_back(o);
  }
  return d;
}

MdlDesc floor_model() {
  MdlDesc d;
  d.name = "floor";
  MdlMaterial m;
  for (int i = 0; i < 3; ++i) m.diffuse[i] = 0.6f;
  d.materials = {m};
  MdlObject root;
  root.name = "floor";
  MdlMesh mesh;
  const f32 c[6][2] = {{-kFloor, -kFloor}, {kFloor, -kFloor}, {kFloor, kFloor},
                       {-kFloor, -kFloor}, {kFloor, kFloor},  {-kFloor, kFloor}};
  for (int k = 0; k < 6; ++k) {
    MdlVertex v;
    v.pos[0] = c[k][0];
    v.pos[2] = c[k][1];
    v.nrm[1] = -1.0f;
    mesh.verts.push_back(v);
  }
  // Both sides.
  for (int k = 5; k >= 0; --k) mesh.verts.push_back(mesh.verts[size_t(k)]);
  root.meshes = {mesh};
  d.objects = {root};
  return d;
}

class BtlObjGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    btl_test_reset();
    GameFlag = 0;
    // The camera 300 above and 300 before the point 40 above the origin.
    const Mtx44 view = {{1, 0, 0, 0}, {0, -kC, kC, 28.2842712f}, {0, -kC, -kC, -452.548340f}, {0, 0, 0, 1}};
    PSMTX44Copy(view, WorldViewMatrix);
    SetWsMatrix(WorldViewMatrix);
    My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
    GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
    cam.view[1] = -340.0f;
    cam.view[2] = -300.0f;
    CurrentCamera = &cam;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    AtbSource s;
    s.floor.push_back({{{-kFloor, 0, -kFloor}, {kFloor, 0, -kFloor}, {kFloor, 0, kFloor}}, 1});
    s.floor.push_back({{{-kFloor, 0, -kFloor}, {kFloor, 0, kFloor}, {-kFloor, 0, kFloor}}, 1});
    const std::vector<u8> file = atb_build(s);
    auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
    std::memcpy(img, file.data(), file.size());
    atb_init(img);
    floor_ = load(floor_model());
    MainFuncInitFlag = 1;
    bsys.init = 1;
  }
  void TearDown() override {
    DrawShadowReset();
    MainFuncInitFlag = 0;
    GameFlag = 0;
    CurrentCamera = nullptr;
    btl_test_reset();
    g_atb_hd = nullptr;
    ModelGfx::TearDown();
  }
  // An enemy in play on F slot x of tier 0 at (px, py, pz), the battle's
  // reset values, its nodes found.
  _BATTLE_OBJECT* enemy(s32 x, f32 px, f32 py = 0.0f, f32 pz = 0.0f) {
    _BATTLE_OBJECT* w = &battle_obj_tbl.tbl[0].F[x];
    btl_obj_clear(w, 0);
    w->bw = &w->_bw;
    w->_bw.stat = btl_stat::ENEMY;
    w->_bw.hp = w->_bw.hp_max = 10;
    w->mdl = load(battle_figure());
    const char* nodes[4] = {"Frame_a", "Frame_b", "Frame_c", "Frame_root"};
    for (s32 k = 0; k < 4; ++k) w->obj_id[k] = GetModelObjID(w->mdl, nodes[k]);
    w->pos_tmp[0] = w->pos[0] = px;
    w->pos_tmp[1] = w->pos[1] = py;
    w->pos_tmp[2] = w->pos[2] = pz;
    w->x = x;
    btl_obj_ring_init(w);
    btl_obj_ring_add(w);
    return w;
  }
  // A fresh frame's lists (what was drawn and not shot is dropped), the
  // floor and the draw hook.
  void draw() {
    DrawShadowReset();
    GXFifoObj* fifo = GXGetCPUFifo();  // the harness's FIFO stays the one run
    FrameIndex ^= 1;
    ++FrameCount;
    ++FrameCount2;
    PktSwap(s32(FrameIndex));
    GXSetCPUFifo(fifo);
    GXSetGPFifo(fifo);
    _PRIM_LIST* normal = NormalPrim;
    NormalPrim = FloorPrim;
    DrawModel(floor_);
    NormalPrim = normal;
    btl_obj_draw_update();
  }
  // The frame's shadows, then the picture.
  const GLPicture& shot() {
    DrawShadowAll();
    return shoot();
  }
  const GLPicture& frame() {
    draw();
    return shot();
  }
  // The newest queued shadow, before the frame takes it.
  static const _SHADOW_BUF* queued() { return ShadowBuf.next; }
  _CAMERA cam{};
  _PS2_MODEL* floor_ = nullptr;
};

// Each test shoots the first frame it draws: a frame drawn after another
// in one test is not shown as it is drawn by this harness, so the checks of
// later frames look at the records only.

// Fading out without the outline bit: the fake alpha of a colour-0
// outline at 127, and a shadow at half the alpha.
TEST_F(BtlObjGfx, AFadingEnemyWithoutTheOutlineBit) {
  _BATTLE_OBJECT* w = enemy(4, 0.0f, -30.0f);
  w->obj_stat &= ~btl_obj_stat::OUTLINE;
  w->color[3] = 0.5f;
  draw();
  ASSERT_NE(queued(), nullptr);
  EXPECT_EQ(queued()->color, 32);  // 128 x 0.25
  EXPECT_EQ(queued()->next, nullptr);
  expect_picture(shot(), "btl_obj_fading", 0x3ea9c60f39531479ull);
}

// Opaque with the outline bit (all the enemies of these pictures float 30
// above the floor, so their shadows show): outlined; its shadow at half of 1.0, or
// the object's own shadow alpha under 0x400000.
TEST_F(BtlObjGfx, AnOutlinedEnemyAndItsOwnShadowAlpha) {
  _BATTLE_OBJECT* w = enemy(4, 0.0f, -30.0f);
  draw();
  ASSERT_NE(queued(), nullptr);
  EXPECT_EQ(queued()->color, 64);
  expect_picture(shot(), "btl_obj_outlined", kOutlined);
  w->obj_stat |= btl_obj_stat::SHADOW_ALPHA;
  w->shadow_alpha = 0.75f;
  draw();
  ASSERT_NE(queued(), nullptr);
  EXPECT_EQ(queued()->color, 96);
  w->shadow_alpha = 0.0f;  // no alpha, no shadow
  draw();
  EXPECT_EQ(queued(), nullptr);
}

// Two outlined enemies, the one in slot 4 (drawn later) 50 behind the one
// in slot 3: its outline pass keeps it behind, so the nearer one's head
// keeps its pale colour where the farther one's orange body lies behind it.
TEST_F(BtlObjGfx, AnEnemyDrawnLaterStaysBehindANearerOne) {
  enemy(3, 0.0f, 0.0f, -60.0f);
  enemy(4, 0.0f, 0.0f, -10.0f);
  const GLPicture& p = frame();
  const f32 head[3] = {0.0f, -86.0f, -60.0f};
  s32 at[4];
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  CalcScreenPos3(at, head);
  PopMatrix();
  const u32 c = pixel(p, u32(at[0] / 16), u32(at[1] / 16));
  EXPECT_GT(((c >> 16) & 255) * 10, ((c >> 24) & 255) * 7) << std::hex << c;  // green near red: the head
  expect_picture(p, "btl_obj_behind", 0x18269d4a1a672b40ull);
}

// An enemy in its stage-3 look: the figure carries damage morphs "d.01" to
// "d.03" on its head (the head's upper half pushed down 4, 8, 12 and its
// equator widened by a tenth, a fifth and three tenths); the third
// stage's morph alone takes weight 1. The picture: the orange body on the
// grey floor with its shadow, the pale head above it flattened to a wide
// low dome, its outline dark.
TEST_F(BtlObjGfx, AnEnemyInItsStageThreeLook) {
  MdlDesc d = battle_figure();
  const MdlMesh& head = d.objects[0].meshes[1];
  for (s32 k = 1; k <= 3; ++k) {
    MdlMorph m{"d.0" + std::to_string(k), 0, 0, {}};
    for (u32 i = 0; i < head.verts.size(); ++i) {
      const MdlVertex& v = head.verts[i];
      MdlMorphVertex mv{0, 1, i, {v.pos[0], v.pos[1], v.pos[2]}, {v.nrm[0], v.nrm[1], v.nrm[2]}};
      if (v.pos[1] < -86.0f) mv.pos[1] += 4.0f * f32(k);
      const f32 r = 1.0f + 0.1f * f32(k) * (1.0f - std::fabs(v.pos[1] + 86.0f) / 16.0f);
      mv.pos[0] *= r, mv.pos[2] *= r;
      m.verts.push_back(mv);
    }
    d.morphs.push_back(m);
  }
  _BATTLE_OBJECT* w = enemy(4, 0.0f, -30.0f);
  w->mdl = load(d);
  SetDamageModel(w->mdl, 3);
  ASSERT_EQ(w->mdl->nmorph, 3);
  for (s32 m = 0; m < 3; ++m) EXPECT_EQ(w->mdl->morph[m]->weight, m == 2 ? 1.0f : 0.0f) << m;
  expect_picture(frame(), "btl_obj_stage3", 0x69b773b20acf4324ull);
}

// The fill colour in modes 0, 1, 2 (and -1, taken as 2): the fill draws
// nothing, so each picture is the outlined enemy's.
class BtlObjFill : public BtlObjGfx, public ::testing::WithParamInterface<s32> {};
TEST_P(BtlObjFill, DrawsTheOutlinedEnemy) {
  _BATTLE_OBJECT* w = enemy(4, 0.0f, -30.0f);
  w->fill_col[0] = 1.0f;
  w->fill_col[3] = 0.5f;
  w->fill_mode = GetParam();
  expect_picture(frame(), "btl_obj_fill", kOutlined);
}
INSTANTIATE_TEST_SUITE_P(Modes, BtlObjFill, ::testing::Values(0, 1, 2, -1));

// Shadows of an enemy 40 above the floor, the light straight down: w 1.0
// queued at shadow_pos and cast on the floor found under it; w 2.0 at
// shadow_pos's own height (20 above the floor); any other w the model's
// own shadow, on the floor (on this flat floor the same picture as w 1.0).
struct ShadowCase {
  f32 w;
  s32 type;
  f32 at[3];
  const char* name;
  u64 hash;
};
class BtlObjShadow : public BtlObjGfx, public ::testing::WithParamInterface<ShadowCase> {};
TEST_P(BtlObjShadow, QueuedWhereItsWSays) {
  const ShadowCase& c = GetParam();
  _BATTLE_OBJECT* w = enemy(4, 0.0f, -40.0f);  // 40 above the floor
  w->shadow_pos[0] = 60.0f;
  w->shadow_pos[1] = -20.0f;
  w->shadow_pos[2] = 0.0f;
  w->shadow_pos[3] = c.w;
  draw();
  ASSERT_NE(queued(), nullptr);
  EXPECT_EQ(queued()->type, c.type);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(queued()->pos[k], c.at[k]);
  expect_picture(shot(), c.name, c.hash);
}
INSTANTIATE_TEST_SUITE_P(Kinds, BtlObjShadow,
                         ::testing::Values(ShadowCase{1.0f, 0, {60, -20, 0}, "btl_obj_shadow_at_pos", 0x091e4c4fee6b324eull},
                                           ShadowCase{2.0f, 0x20, {60, -20, 0}, "btl_obj_shadow_at_pos_flat", 0x7ea0b3e8a2fe7752ull},
                                           ShadowCase{0.0f, 0, {0, -40, 0}, "btl_obj_shadow_own", 0x091e4c4fee6b324eull}));

// Developer switch 3842: the enemy's box and a box at its face; an object
// with stat 0x2 (a bonbon) gets none.
class BtlObjBoxes : public BtlObjGfx, public ::testing::WithParamInterface<bool> {};
TEST_P(BtlObjBoxes, UnderTheSwitch) {
  const bool bonbon = GetParam();
  _BATTLE_OBJECT* w = enemy(4, 0.0f, -30.0f);
  w->ene_param_work.now.box_x = 40;
  w->ene_param_work.now.box_y = 100;
  w->ene_param_work.now.box_z = 30;
  w->_bw.energy = 500;
  if (bonbon) w->stat |= 0x2;
  // The boxes come with the motion draw: give the enemy its idle motion.
  w->mol = mot_list_of({{0, 1.0f}, {1, 10.0f}});
  btl_obj_motion_set(w, 1);
  ASSERT_NE(w->mot, nullptr);
  flag_bit_set(BTL_OBJ_BOX_SWITCH);
  const GLPicture& p = frame();
  flag_bit_clr(BTL_OBJ_BOX_SWITCH);
  expect_picture(p, bonbon ? "btl_obj_no_boxes" : "btl_obj_boxes", bonbon ? kOutlined : 0x053e2fcbd589b4acull);
}
INSTANTIATE_TEST_SUITE_P(Objects, BtlObjBoxes, ::testing::Values(false, true));

// After the result fade nothing is drawn and no shadow queued.
TEST_F(BtlObjGfx, NothingAfterTheResultFade) {
  enemy(4, 0.0f, -30.0f);
  enemy(2, -60.0f);
  GameFlag |= GAME_FLAG_RESULT_FADE;
  draw();
  EXPECT_EQ(queued(), nullptr);
  expect_picture(shot(), "btl_obj_after_fade", 0x26e106283730d573ull);
}

// Node positions are refreshed while drawn, never below the floor; the aim
// point is taken once.
TEST_F(BtlObjGfx, NodesAboveTheFloor) {
  _BATTLE_OBJECT* w = enemy(4, 10.0f, 20.0f, 5.0f);  // sunk 20 into the floor
  draw();
  EXPECT_EQ(w->tgt_pos[0], 10.0f);
  EXPECT_EQ(w->tgt_pos[1], -30.0f);  // Frame_b's height
  EXPECT_EQ(w->tgt_pos[2], 5.0f);
  EXPECT_EQ(w->tgt_pos[3], 1.0f);
  const f32 want_y[4] = {-82.0f, -30.0f, -66.0f, 0.0f};  // Frame_root at 20 held at the floor
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(w->obj_pos[k][0], 10.0f, 1e-4f) << k;
    EXPECT_NEAR(w->obj_pos[k][1], want_y[k], 1e-4f) << k;
  }
  w->pos_tmp[0] = 99.0f;
  draw();
  EXPECT_EQ(w->tgt_pos[0], 10.0f);  // computed once
  // Faded out fully: drawn, but the nodes are left.
  w->color[3] = 0.0f;
  w->pos[0] = 30.0f;
  draw();
  EXPECT_NEAR(w->obj_pos[0][0], 10.0f, 1e-4f);
}

// A dancing enemy in its idle motion, standing, takes the dance as root
// animation at frame dance_f (here a slide of one unit a frame along x);
// one that is down, dead, in another motion or not dancing does not.
TEST_F(BtlObjGfx, TheDanceMovesOnlyAStandingDancerInItsIdleMotion) {
  MotDesc dance;
  dance.end_frame = 30;
  dance.tracks.resize(2);
  dance.tracks[1].pos_at = {{0, {0, 0, 0}}, {30, {30, 0, 0}}};
  const std::vector<u8> img = mot_build(dance);
  void* mem = _vq_malloc(u32(img.size()));
  std::memcpy(mem, img.data(), img.size());
  _PS2_MOTION* const keep = dance_mot;
  dance_mot = InitMotionDataSize(static_cast<_PS2_MOTION*>(mem), img.size());
  ASSERT_NE(dance_mot, nullptr);
  struct Case {
    const char* what;
    s32 stat, ctrl, hp, motion;
    f32 x;  // Frame_root's x
  };
  const Case cases[] = {
      {"dancing", btl_stat::DANCING, 0, 10, 1, 10.0f},
      {"not dancing", 0, 0, 10, 1, 0.0f},
      {"no HP left", btl_stat::DANCING, 0, 0, 1, 0.0f},
      {"dead", btl_stat::DANCING, btl_ctrl::DEAD, 10, 1, 0.0f},
      {"fatal state", btl_stat::DANCING | btl_stat::DEATH, 0, 10, 1, 0.0f},
      {"another motion", btl_stat::DANCING, 0, 10, 2, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _BATTLE_OBJECT* w = enemy(4, 0.0f);
    w->mol = mot_list_of({{0, 1.0f}, {1, 10.0f}, {2, 10.0f}});
    btl_obj_motion_set(w, c.motion);
    w->_bw.stat = btl_stat::ENEMY | c.stat;
    w->_bw.ctrl = c.ctrl;
    w->_bw.hp = c.hp;
    w->dance_f = 10.0f;
    draw();
    EXPECT_NEAR(w->obj_pos[3][0], c.x, 1e-3f);
  }
  dance_mot = keep;
}
}  // namespace

// A party member in four of its battle poses: the disc's figure and its
// battle motions, six frames in, looked at from above and before. Idle
// 601: upright, facing the camera with its eye; the weak idle 612: bent
// at the feet toward the camera, the eye still on the head; lying 627:
// flat on the floor (above it, the whole foot end seen), its feet toward
// the camera; the best win 619: turned about as the end pose turns it (no
// eye seen), leaning back.
struct PoseCase {
  s32 motion, turn;
  const char* name;
  u64 hash;
};
class BtlMemberPose : public BtlObjGfx, public ::testing::WithParamInterface<PoseCase> {};
TEST_P(BtlMemberPose, DrawnInItsMotion) {
  const PoseCase& c = GetParam();
  GameEnv.party_id[0] = 1;
  _BATTLE_OBJECT* w = &battle_obj_tbl.pc[0];
  btl_obj_clear(w, 0);
  w->bw = &bsys.pc_stat[0];
  bsys.pc_stat[0].obj = w;
  bsys.pc_stat[0].hp = bsys.pc_stat[0].hp_max = 10;
  for (s32& n : w->obj_id) n = -1;
  w->mdl = load(disc_figure_model());
  std::vector<std::vector<u8>> entries(size_t(c.motion) + 1);
  entries[0] = mot_build(disc_idle_motion());
  entries[size_t(c.motion)] = mot_build(disc_battle_motion(size_t(c.motion)));
  const std::vector<u8> image = mot_list_build(entries);
  auto* mem = static_cast<_PS2_MOTION_LIST*>(_vq_malloc(u32(image.size())));
  std::memcpy(mem, image.data(), image.size());
  w->mol = InitMotionListSize(mem, image.size());
  btl_obj_motion_set(w, c.motion);
  ASSERT_NE(w->mot, nullptr);
  EXPECT_EQ(w->mot->end_frame > 1.0f, true);
  w->rot[1] = c.turn;
  for (int i = 0; i < 6; ++i) btl_obj_motion_update(w);
  expect_picture(frame(), c.name, c.hash);
  GameEnv.party_id[0] = 0;
}
INSTANTIATE_TEST_SUITE_P(Poses, BtlMemberPose,
                         ::testing::Values(PoseCase{601, 0, "btl_member_601", 0xd1cc7b0e439cce34ull},
                                           PoseCase{612, 0, "btl_member_612", 0xdf60657ed33ca212ull},
                                           PoseCase{627, 0, "btl_member_627", 0xa8495956417c8726ull},
                                           PoseCase{619, 32768, "btl_member_619", 0x4f51a71c7bad3dceull}));
