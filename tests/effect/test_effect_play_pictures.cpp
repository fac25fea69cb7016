// Pictures of the effect player: a model moved and tinted by its tracks,
// translucent models (outlined and with direct alpha), a world element
// beside one at the effect position, links, battle effects, particles, the
// disc's hit flashes and the shadow modes.
#include "battle/btl.h"
#include "engine/vq_sdw.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/obj.h"
#include "tests/effect/effect_play_fixture.h"
#include "tools/disc/effect_pack.h"
#include "tools/disc/particles.h"
#include "tools/lib/atb_writer.h"

using namespace playtest;

namespace {
class PlayPicture : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (IsSkipped()) return;
    model_file("fx/box", box_model());
  }
  // The disc's "system/effect.bin" in memory, its yellow ball (the disc's
  // bonbon c000, which start-up reads) in the model list under its name.
  static _RESOURCE_WORK* disc_effect_pack() {
    model_file("bonbon/c000/c000_01", mdl_plain("ball", {mdl_sphere(1.5f, 6, 8, 0)}, 0.95f, 0.85f, 0.3f));
    const std::vector<u8> img = pack_build(effect_pack_entries());
    void* data = _vq_malloc(u32(img.size()));
    std::memcpy(data, img.data(), img.size());
    vq_set_file_size(data, u32(img.size()));
    return pac_file_entry("system/effect.bin", data, RES_OWN_FILE, 0);
  }
};

// A white box travelling from x -60 to 60 over frames 0..10 while its
// colour track tints it blue: at frames 0 (white, on the left), 5 (pale
// blue, in the middle) and 10 (deep blue, on the right).
class TrackPicture : public PlayPicture, public testing::WithParamInterface<std::tuple<s32, u64>> {};
TEST_P(TrackPicture, AtFrame) {
  const auto [at, hash] = GetParam();
  model_file("fx/white", box_model(-2, {"Frame_root"}, 1, 1, 1));
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/white"),
                               track(EFK_POS, 0, 0, 10, {-60, 0, 0, 0}, {60, 0, 0, 0}),
                               track(EFK_COLOR, 0, 0, 10, {1, 1, 1, 1}, {0.2f, 0.4f, 1, 1})},
                              &back);
  ASSERT_NE(w, nullptr);
  for (s32 f = 0; f <= at; ++f) step();
  EXPECT_EQ(w->frame, at + 1);
  expect_picture(shoot(), ("effect_track_frame" + std::to_string(at)).c_str(), hash);
}
INSTANTIATE_TEST_SUITE_P(Frames, TrackPicture,
                         testing::Values(std::tuple{0, 0xdace4484ea3ed423ull}, std::tuple{5, 0x429d22c71cc75f83ull},
                                         std::tuple{10, 0x985519a7e1e53a1bull}));

// Left: half alpha, outlined (the outline pass in the outline colour);
// right: half alpha drawn directly (constant alpha, no outline).
TEST_F(PlayPicture, TranslucentOutlinedAndDirectAlpha) {
  s32 back[2] = {};
  const f32 left[4] = {-40, -50, 0, 1}, right[4] = {40, -50, 0, 1};
  EffRec outline;
  outline.kind = EFK_OUTLINE;
  _EFFECT_PLAY_WORK* a = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), outline}, &back[0], left);
  _EFFECT_PLAY_WORK* b = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), outline}, &back[1], right);
  ASSERT_TRUE(a && b);
  a->col[3] = 0.5f;
  b->col[3] = 0.5f;
  b->flag |= EFF_DIRECT_ALPHA;
  step();
  EXPECT_EQ(a->model_arg[0].flag & EFA_OUTLINE, EFA_OUTLINE);
  expect_picture(shoot(), "effect_translucent", 0x76d8fbd57628b107ull);
}

// An effect at x 80 with two boxes: the world one at the origin, the other
// at the effect's position.
TEST_F(PlayPicture, AWorldElementAtTheOrigin) {
  model_file("fx/blue", box_model(-2, {"Frame_root"}, 0.2f, 0.4f, 0.9f));
  EffRec world;
  world.kind = EFK_WORLD;
  world.id = 1;
  s32 back = 0;
  const f32 at[4] = {80, -50, 0, 1};
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), element(EFK_MODEL, 1, 0, 20, "fx/blue"),
                               world},
                              &back, at);
  ASSERT_NE(w, nullptr);
  step();
  EXPECT_EQ(w->pos[0], 80.0f) << "the work's position back after the step";
  expect_picture(shoot(), "effect_world", 0xa115d13a8bf6646bull);
}
}  // namespace

namespace {
// A holder whose node "Frame_hand" lies 30 to its right, moved from x -60
// to 20 between two frames (its node placed as its drawing would place
// it); the effect's box follows the node: it stands at x 50.
TEST_F(PlayPicture, ALinkFollowsAMovingNode) {
  _PS2_MODEL* holder = load(box_model(-2, {"Frame_root", "Frame_a", "Frame_b", "Frame_hand"}, 0.2f, 0.4f, 0.9f));
  _OBJECT o{};
  o.stat = OBJ_STAT_VISIBLE;
  o.mdl = holder;
  EffRec link;
  link.kind = EFK_LINK;
  link.name = "hand";
  link.command = "p";
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), link}, &back);
  ASSERT_NE(w, nullptr);
  w->obj = &o;
  for (f32 x : {-60.0f, 20.0f}) {
    o.pos[0] = x;
    f32 (*m)[4] = holder->root_obj[3].lw_mtx;
    std::memcpy(m, UnitMatrixData, sizeof(Mtx44));
    m[0][3] = x + 30, m[1][3] = -50;
    step();
  }
  EXPECT_EQ(w->model_arg[0].flag & EFA_NODE, EFA_NODE);
  EXPECT_EQ(w->model[0]->draw_frame, FrameCount2);
  expect_picture(shoot(), "effect_link", 0xaa5cfd7496dfcc1full);
}

// A battle effect on a battle object: drawn while effects are the
// battle's, its frame the object's (frame 3 of a box shown from 2 to 4).
TEST_F(PlayPicture, ABattleEffectOnABattleObject) {
  static _BATTLE_OBJECT b{};
  b = _BATTLE_OBJECT{};
  b.obj_stat = 0x1;
  b.f = 3;
  GameFlag |= GAME_FLAG_BATTLE_EFFECT;
  s32 back = 0;
  const f32 at[4] = {-30, -50, 0, 1};
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 2, 4, "fx/box")}, &back, at);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->flag & EFF_BATTLE, EFF_BATTLE);
  w->btl_obj = &b;
  step();
  EXPECT_EQ(w->frame, 4) << "the object's frame 3, then advanced";
  expect_picture(shoot(), "effect_battle", 0x3ec01ff84f40f68bull);
}
}  // namespace

namespace {
// A particle effect bound with the effect's particle scale (2, 2, 2) under
// flag 0x100, at (0, -50, 0), ten updates on: the start-up burst as the
// particle pictures show it scaled twice, spot for spot.
TEST_F(PlayPicture, AParticleEffectBoundWithItsScale) {
  const std::vector<ParticleFile> files = particle_startup_files();
  ASSERT_EQ(CC_EFM_BrefEntry(efmtest::heap_copy(files[0].bytes), efmtest::heap_copy(files[1].bytes),
                             u32(files[1].bytes.size()), 1),
            1);
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_BREF, 0, 0, 30, "ptcl_burst")}, &back);
  ASSERT_NE(w, nullptr);
  w->flag |= EFF_BREF_SCALE;
  w->bref_scl[0] = w->bref_scl[1] = w->bref_scl[2] = 2;
  for (int i = 0; i < 11; ++i) step();
  ASSERT_GE(w->bref_id[0], 0);
  effect_sys_draw();
  expect_picture(shoot(), "effect_particle_scaled", 0xa61f00f69a5a73beull);
}
}  // namespace

namespace {
// The disc's hit flashes 1, 2 and 3 at x -80, 0 and 80, four frames in:
// yellow balls swollen to 3, 4.4 and 6 times their size, half faded and
// turning orange, the background round them as it was; each ends by
// itself after its last frame (8, 10, 12).
TEST_F(PlayPicture, TheHitFlashesFourFramesIn) {
  _RESOURCE_WORK* p = disc_effect_pack();
  ASSERT_NE(p, nullptr);
  s32 back[3] = {};
  _EFFECT_PLAY_WORK* w[3] = {};
  for (s32 n = 1; n <= 3; ++n) {
    const f32 at[4] = {-80.0f + 80.0f * f32(n - 1), -50, 0, 1};
    w[n - 1] = effect_play_pac(p, at, nullptr, 0, nullptr, n);
    ASSERT_NE(w[n - 1], nullptr);
    ASSERT_NE(w[n - 1]->model[0], nullptr) << "the ball is the listed one: no file read";
    w[n - 1]->eff_back = &back[n - 1];
  }
  for (s32 f = 0; f <= 4; ++f) step();
  expect_picture(shoot(), "effect_hit_flashes", 0xb33362bab6afcf77ull);
  const s32 last[3] = {8, 10, 12};
  for (s32 f = 5; f <= 13; ++f) {
    step();
    for (s32 k = 0; k < 3; ++k) EXPECT_EQ(back[k], f > last[k] ? 1 : 0) << "flash " << k + 1 << " frame " << f;
  }
}

// The disc's marks over a head, ten frames in (grown whole by frame 4):
// left e503, a small yellow exclamation mark (a bar over a dot), right
// e505, a question mark (a hook of balls over a stem and a dot).
TEST_F(PlayPicture, TheMarks) {
  _RESOURCE_WORK* p = disc_effect_pack();
  ASSERT_NE(p, nullptr);
  const f32 left[4] = {-40, -40, 0, 1}, right[4] = {40, -40, 0, 1};
  ASSERT_NE(effect_play_pac(p, left, nullptr, 0, "e503", 0), nullptr);
  ASSERT_NE(effect_play_pac(p, right, nullptr, 0, "e505", 0), nullptr);
  for (s32 f = 0; f <= 10; ++f) step();
  expect_picture(shoot(), "effect_marks", 0x4688b6504baf8ba6ull);
}
}  // namespace

namespace {
// The floor of the shadow picture: a grey square 320 across at height 0,
// drawn into the floor list before the effects.
_PS2_MODEL* g_floor;
void draw_floor() {
  _PRIM_LIST* normal = NormalPrim;
  NormalPrim = FloorPrim;
  DrawModel(g_floor);
  NormalPrim = normal;
}

// The shadow modes 0 to 3, left to right at x -90, -30, 30 and 90: a box
// 30 above the floor over each effect's position, its shadow record at
// full strength, the light straight down, the shadow position 20 above
// the floor. Mode 0 casts at the effect's position onto the floor, 1 at
// the shadow position but followed down to the floor's height, 2 there
// and kept at its height, 3 onto the floor triangle under the box's node.
// Looked at from 45 degrees above: four orange boxes over a grey floor,
// black squares below the first, second and fourth at the floor, the
// third's nearer its box (20 above the floor).
TEST_F(PlayPicture, TheShadowModes) {
  constexpr f32 kC = 0.70710678f;
  const Mtx44 view = {{1, 0, 0, 0}, {0, -kC, kC, 0}, {0, -kC, -kC, -282.842712f}, {0, 0, 0, 1}};
  PSMTX44Copy(view, WorldViewMatrix);
  SetWsMatrix(WorldViewMatrix);
  _CAMERA cam{};  // the shadows face it
  cam.view[1] = -200.0f;
  cam.view[2] = -200.0f;
  CurrentCamera = &cam;
  AtbSource s;
  s.floor.push_back(AtbTriSrc{{{-160, 0, -160}, {160, 0, -160}, {160, 0, 160}}, 1});
  s.floor.push_back(AtbTriSrc{{{-160, 0, -160}, {160, 0, 160}, {-160, 0, 160}}, 1});
  const std::vector<u8> file = atb_build(s);
  auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(img, file.data(), file.size());
  atb_init(img);
  ASSERT_EQ(g_atb_hd, reinterpret_cast<_ATB_HD*>(img));
  const f32 half[3] = {160, 0.5f, 160}, down[3] = {0, 0.5f, 0};
  MdlMesh slab = mdl_box(half, 0);
  mdl_offset(slab, down);
  g_floor = load(mdl_plain("floor", {slab}, 0.6f, 0.6f, 0.6f));
  EffRec shadow;
  shadow.kind = EFK_SHADOW;
  shadow.shadow = 1.0f;
  s32 back[4] = {};
  for (s32 mode = 0; mode < 4; ++mode) {
    const f32 x = -90.0f + 60.0f * f32(mode);
    const f32 at[4] = {x, 0, 0, 1};
    _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/box"),
                                 track(EFK_POS, 0, 0, 20, {0, -42, 0, 0}, {0, -42, 0, 0}), shadow},
                                &back[mode], at);
    ASSERT_NE(w, nullptr);
    w->shadow_pos[0] = x, w->shadow_pos[1] = -20, w->shadow_pos[2] = 0, w->shadow_pos[3] = f32(mode);
  }
  step(draw_floor);
  DrawShadowAll();
  expect_picture(shoot(), "effect_shadow_modes", 0xc9ad7e6e8601775bull);
  CurrentCamera = nullptr;
  g_atb_hd = nullptr;
}
}  // namespace
