// Object data of the synthetic disc: the party's character packs
// "btl/2001.btl" … "btl/2003.btl" (loaded resident with the global data),
// the sample characters' packs of the same figure,
// the effect pack of character 2001, the three effect models the global data
// registers, and the attribute image beside the prop "map/001/001.mdl".
#include "tools/disc/obj_data.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include "tools/disc/eff_tgtz.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/btl_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

// The motion numbers a party character's list holds: stand, the walks and
// runs (102 is also every object's turn motion), the battle poses the field
// uses, then the poses the talk table and the motion set-up name: 104
// seated (eyes closed, no shadow), 107 the pose that never turns, 143 and
// 204 poses handed back after a talk, 166 the look turn, 190 without a
// shadow; 120, 124 and 157 the wanderers' other walks (their idle waits
// follow the walk motion), 169 and 170 getting on and off the hover board;
// 311, 320, 305 and 308 riding the surf jet (idle, straight, right, left);
// 105 getting up, 150 an idle, 177 and 183 talk gestures, 173 to 175 the
// jumps and the seat of a dolphin ride; then the battle's motions (the
// member's battle task): idles, stagger, fall, lying, getting up, the
// status poses, the kill gesture, the end poses, charge and throw stages of
// variants 0 and 1, item and force use.
namespace {
// A battle motion: its number, its length (each its own, so that a test
// sees where it ends) and its pose.
struct BattlePose {
  size_t number;
  f32 frames, lean, tilt, look;
};
constexpr f32 kLie = 1.45f;
constexpr BattlePose kBattlePoses[] = {
    {601, 48, 0, 0, 0},        {612, 44, 0.45f, 0, -0.2f}, {602, 10, -0.3f, 0, 0.2f},
    {604, 18, 0.2f, 1.0f, 0},  {627, 40, 0, kLie, 0},      {605, 16, 0.3f, 0.6f, 0},
    {606, 12, 0.2f, 0.5f, 0},  {607, 36, 0, kLie, 0},      {608, 14, 0.2f, 0.5f, 0},
    {609, 8, 0, 0, 0.2f},      {610, 30, -0.2f, 0, 0.3f},  {611, 9, 0, 0, 0.1f},
    {615, 20, -0.2f, 0, 0.4f}, {616, 26, -0.1f, 0, 0.3f},  {617, 28, -0.15f, 0, 0.35f},
    {618, 30, -0.2f, 0, 0.4f}, {619, 32, -0.35f, 0, 0.6f}, {622, 22, 0.35f, 0, -0.3f},
    {623, 34, 0.1f, 0, 0},     {624, 38, -0.1f, 0, 0.2f},  {625, 42, -0.2f, 0, 0.3f},
    {626, 24, 0.4f, 0, -0.3f}, {630, 11, 0.1f, 0, 0},      {631, 13, 0.05f, 0, 0},
    {632, 15, 0, -0.2f, 0.2f}, {633, 46, 0, -0.2f, 0.2f},  {634, 17, 0, -0.1f, 0.1f},
    {701, 21, 0.1f, 0, 0},     {702, 22, 0.15f, 0, 0},     {703, 23, 0.2f, 0, 0},
    {704, 24, 0.25f, 0, 0},    {711, 21, 0.1f, 0, 0.1f},   {712, 22, 0.15f, 0, 0.1f},
    {713, 23, 0.2f, 0, 0.1f},  {714, 24, 0.25f, 0, 0.1f},  {801, 19, -0.3f, 0, 0.1f},
    {802, 19, -0.35f, 0, 0.1f}, {803, 19, -0.4f, 0, 0.1f}, {804, 19, -0.45f, 0, 0.1f},
    {811, 19, -0.3f, 0, 0.2f}, {812, 19, -0.35f, 0, 0.2f}, {813, 19, -0.4f, 0, 0.2f},
    {814, 19, -0.45f, 0, 0.2f}, {901, 25, 0.2f, 0, -0.1f}, {1001, 27, -0.2f, 0, 0.2f},
    {1002, 29, 0.1f, 0, 0.2f},
};
// The motions before the battle's, all of the figure's idle or walk.
const std::vector<size_t> kFieldMotions = {0,   101, 102, 103, 116, 184, 185, 187, 104, 107, 143,
                                           166, 190, 204, 120, 124, 157, 169, 170, 311, 320, 305,
                                           308, 105, 150, 177, 183, 173, 174, 175};
// The lunge (motions.h), after the battle's.
constexpr size_t kLungeMotion = 199;
std::vector<size_t> party_motions() {
  std::vector<size_t> v = kFieldMotions;
  for (const BattlePose& p : kBattlePoses) v.push_back(p.number);
  v.push_back(kLungeMotion);
  return v;
}
// The first entries alternate idle and walk; the poses after them hold.
constexpr size_t kPartyMovingMotions = 8;
}  // namespace
const std::vector<size_t> kPartyMotions = party_motions();

MotDesc disc_battle_motion(size_t number) {
  if (number == 601) return disc_idle_motion();
  for (const BattlePose& p : kBattlePoses)
    if (p.number == number) return disc_battle_pose(p.frames, p.lean, p.tilt, p.look);
  return {};
}

namespace {
// The party's figures stand about 20 units tall, the size the follow
// camera's heights and the objects' radius of 4 are made for: the disc's
// character (100 units) and its motions' node positions scaled by 1/5.
constexpr f32 kPartyScale = 0.2f;
}  // namespace

void disc_party_scale(MdlDesc& m) {
  for (MdlObject& o : m.objects) {
    for (f32& v : o.pos) v *= kPartyScale;
    for (MdlMesh& mesh : o.meshes)
      for (MdlVertex& v : mesh.verts)
        for (f32& c : v.pos) c *= kPartyScale;
  }
}

MotDesc disc_party_scaled(MotDesc d) {
  for (MotTrack& t : d.tracks) {
    for (f32& v : t.base_pos) v *= kPartyScale;
    for (auto& p : t.pos)
      for (f32& v : p) v *= kPartyScale;
    for (auto& k : t.pos_at)
      for (f32& v : k.v) v *= kPartyScale;
  }
  return d;
}

std::vector<u8> disc_party_pack(int number) { return disc_party_pack(number, {}); }

std::vector<u8> disc_party_pack(int number, const std::vector<std::pair<size_t, MotDesc>>& extra) {
  MdlDesc m = disc_figure_model();
  // The top of the head (above the head node's sphere), where scripts put
  // what shows above a character.
  MdlObject top;
  top.name = "Frame_a";
  top.parent = 4;
  top.pos[1] = -20;
  m.objects.push_back(top);
  // Where the bonbons float (the object module scene267): beside the
  // shoulders, a little behind.
  for (f32 side : {1.0f, -1.0f}) {
    MdlObject b;
    b.name = side > 0 ? "Frame_bonbon1" : "Frame_bonbon2";
    b.parent = 0;
    b.pos[0] = 35 * side;
    b.pos[1] = -80;
    b.pos[2] = 15;
    m.objects.push_back(b);
  }
  // The battle's hit nodes: the middle of the body (aim height and the
  // body volume's place) and the feet.
  for (auto [name, y] : {std::pair{"Frame_b", -50.0f}, std::pair{"Frame_c", -50.0f}, std::pair{"Frame_root", 0.0f}}) {
    MdlObject n;
    n.name = name;
    n.parent = 0;
    n.pos[1] = y;
    m.objects.push_back(n);
  }
  disc_party_scale(m);
  m.name = "p00" + std::to_string(number - 2000);
  std::vector<std::vector<u8>> mots;
  for (size_t i = 0; i < kFieldMotions.size(); ++i)
    mots.push_back(mot_build(
        disc_party_scaled(i % 2 && i < kPartyMovingMotions ? disc_walk_motion() : disc_idle_motion())));
  for (const BattlePose& p : kBattlePoses) mots.push_back(mot_build(disc_party_scaled(disc_battle_motion(p.number))));
  mots.push_back(mot_build(disc_party_scaled(disc_lunge_motion())));
  std::vector<size_t> numbers = kPartyMotions;
  for (const auto& [n, mot] : extra) numbers.push_back(n), mots.push_back(mot_build(disc_party_scaled(mot)));
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(*std::max_element(numbers.begin(), numbers.end()) + 1, numbers, mots);
  d.events = mot_list_build({mot_build(disc_party_scaled(disc_walk_motion(true)))});
  return btl_build(d);
}

// A motion of `frames` frames moving the body only: its height by `bob`
// and its depth by `back` at the middle frame, its height scaled by
// `squash` at the end; the nodes keep their places.
MotDesc disc_enemy_motion(const MdlDesc& m, f32 frames, f32 bob, f32 back, f32 squash) {
  MotDesc d;
  d.end_frame = frames;
  MotTrack body;
  body.pos_at = {{0, {0, 0, 0}}, {frames / 2, {0, -bob, back}}, {frames, {0, 0, 0}}};
  body.scl_at = {{0, {1, 1, 1}}, {frames, {1, squash, 1}}};
  d.tracks.push_back(body);
  disc_node_tracks(d, m);
  return d;
}

void disc_node_tracks(MotDesc& d, const MdlDesc& m) {
  for (size_t i = 1; i < m.objects.size(); ++i) {
    MotTrack t;
    for (int k = 0; k < 3; ++k) t.base_pos[k] = m.objects[i].pos[k];
    d.tracks.push_back(t);
  }
}

namespace {
// An enemy: a body of one colour standing on the floor (y up is negative)
// with the hit nodes "Frame_a" (top), "Frame_b" and "Frame_c" (middle),
// "Frame_root" (feet) and, unless left out, the face "Frame_kao" toward
// the party (-z).
struct EnemyLook {
  int model;
  bool ball;  // a sphere, else a box
  f32 size;   // half its height
  f32 r, g, b;
  bool kao;
};
constexpr EnemyLook kEnemies[] = {
    {100, true, 5.0f, 0.45f, 0.85f, 0.4f, true},   // the test ball
    {101, false, 6.0f, 0.85f, 0.35f, 0.3f, false},  // a crate without a face node
    {102, true, 8.0f, 0.55f, 0.45f, 0.9f, true},   // a big ball
    {191, true, 4.0f, 0.95f, 0.8f, 0.2f, true},    // the rare enemy 191, a small gold ball
    {134, true, 3.5f, 0.9f, 0.5f, 0.8f, true},     // a small catcher (it throws back early)
};

// The test ball's damage looks, one a stage, each shape whole (a stage's
// weight is 1 and the others' 0): "d.01" a dent pressed into its top,
// "d.02" its top flattened and its middle swollen, "d.03" squashed to half
// its height and spread wide on the floor.
std::vector<MdlMorph> ball_damage_morphs(const MdlMesh& ball, f32 size) {
  std::vector<MdlMorph> out = {{"d.01", 0, 0, {}}, {"d.02", 0, 0, {}}, {"d.03", 0, 0, {}}};
  for (u32 i = 0; i < ball.verts.size(); ++i) {
    const MdlVertex& v = ball.verts[i];
    const f32 y = v.pos[1], top = -2 * size;  // the floor at 0, the top at -2 size
    auto at = [&](f32 x, f32 yy, f32 z) { return MdlMorphVertex{0, 0, i, {x, yy, z}, {v.nrm[0], v.nrm[1], v.nrm[2]}}; };
    if (y < top + 0.4f * size) out[0].verts.push_back(at(v.pos[0], top + 0.4f * size, v.pos[2]));
    const f32 mid = y > -1.4f * size && y < -0.6f * size ? 1.25f : 1.0f;
    out[1].verts.push_back(at(v.pos[0] * mid, y < top + 0.6f * size ? top + 0.6f * size : y, v.pos[2] * mid));
    out[2].verts.push_back(at(v.pos[0] * 1.5f, y * 0.5f, v.pos[2] * 1.5f));
  }
  return out;
}

MdlDesc enemy_model(const EnemyLook& e) {
  MdlMesh body;
  if (e.ball) {
    body = mdl_sphere(e.size, 8, 12, 0);
  } else {
    const f32 half[3] = {e.size, e.size, e.size};
    body = mdl_box(half, 0);
  }
  const f32 up[3] = {0, -e.size, 0};
  mdl_offset(body, up);
  MdlDesc m = mdl_plain("body", {body}, e.r, e.g, e.b);
  if (e.model == 100) m.morphs = ball_damage_morphs(m.objects[0].meshes[0], e.size);
  struct Node {
    const char* name;
    f32 y, z;
  };
  std::vector<Node> nodes = {{"Frame_root", 0, 0}, {"Frame_c", -e.size, 0}, {"Frame_b", -e.size, 0},
                             {"Frame_a", -2 * e.size, 0}};
  if (e.kao) nodes.push_back({"Frame_kao", -1.4f * e.size, -0.8f * e.size});
  nodes.push_back({"Frame_get", -e.size, -1.2f * e.size});  // where a caught bonbon is held
  for (const Node& n : nodes) {
    MdlObject o;
    o.name = n.name;
    o.parent = 0;
    o.pos[1] = n.y;
    o.pos[2] = n.z;
    m.objects.push_back(o);
  }
  m.name = "m" + std::to_string(e.model);
  return m;
}

// The guard's pose: the body pressed down to 0.6 of its height, spread to
// 1.3 across and leaning back from the party by 0.3 radians, braced; `in`
// and `out` run the pose over the motion from and back to standing, and a
// motion with neither holds it still (no bob, unlike the idle).
MotDesc enemy_guard_motion(const MdlDesc& m, f32 frames, bool in, bool out) {
  constexpr f32 kSquash = 0.6f, kSpread = 1.3f, kLean = -0.3f;
  const std::array<f32, 3> stand{1, 1, 1}, braced{kSpread, kSquash, kSpread};
  const std::array<f32, 4> upright{0, 0, 0, 1}, leaning{std::sin(kLean / 2), 0, 0, std::cos(kLean / 2)};
  MotDesc d = disc_enemy_motion(m, frames, 0, 0, 1);
  MotTrack& body = d.tracks[0];
  body.pos_at = {{0, {0, 0, 0}}};
  body.scl_at = {{0, in ? stand : braced}, {frames, out ? stand : braced}};
  body.rot_at = {{0, in ? upright : leaning}, {frames, out ? upright : leaning}};
  return d;
}
}  // namespace

// Motions 1 idle (40 frames, a bob high enough to see that each enemy
// idles at a phase of its own), 2 hit (12), 3 death (30, sinking flat), 4
// the second death (20), and the actions' motions: 6 escape start, 7 run,
// 8-10 guard (bracing, braced low and leaning back, standing again), 12-14 sleep (down, asleep, waking),
// 22 dodge (a hop back), 23-25 catch (reach, hold, throw back); the aura
// (191) also 26, its drift.
std::vector<u8> disc_enemy_pack(int model) {
  constexpr f32 kIdleBob = 2.0f;
  constexpr int kAuraModel = 191;
  const EnemyLook* e = kEnemies;
  for (const EnemyLook& k : kEnemies)
    if (k.model == model) e = &k;
  const MdlDesc m = enemy_model(*e);
  std::vector<std::vector<u8>> mots = {
      mot_build(disc_enemy_motion(m, 40, kIdleBob, 0, 1)), mot_build(disc_enemy_motion(m, 40, kIdleBob, 0, 1)),
      mot_build(disc_enemy_motion(m, 12, 0, 3, 1)), mot_build(disc_enemy_motion(m, 30, 0, 0, 0.1f)),
      mot_build(disc_enemy_motion(m, 20, 2, 2, 0.3f)),
      mot_build(disc_enemy_motion(m, 10, 1, -2, 1)), mot_build(disc_enemy_motion(m, 20, 3, 0, 1)),
      mot_build(enemy_guard_motion(m, 8, true, false)), mot_build(enemy_guard_motion(m, 30, false, false)),
      mot_build(enemy_guard_motion(m, 8, false, true)), mot_build(disc_enemy_motion(m, 10, 0, 0, 0.7f)),
      mot_build(disc_enemy_motion(m, 40, 0.5f, 0, 0.7f)), mot_build(disc_enemy_motion(m, 10, 1, 0, 1)),
      mot_build(disc_enemy_motion(m, 12, 2, 4, 1)), mot_build(disc_enemy_motion(m, 10, 0, -2, 1)),
      mot_build(disc_enemy_motion(m, 30, 0.5f, 0, 1)), mot_build(disc_enemy_motion(m, 24, 2, -3, 1))};
  std::vector<size_t> numbers = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 22, 23, 24, 25};
  if (model == kAuraModel) {
    // The aura's drifting motion 26: a slow sway of 16 frames.
    mots.push_back(mot_build(disc_enemy_motion(m, 16, 1.0f, 1.0f, 1)));
    numbers.push_back(26);
  }
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(numbers.back() + 1, numbers, mots);
  return btl_build(d);
}

namespace {
// The top of the prop's crate, 100 units square, with a wall on each side.
std::vector<u8> prop_atb() {
  AtbSource s;
  s.floor.push_back(AtbTriSrc{{{-50, -50, -50}, {50, -50, -50}, {50, -50, 50}}});
  s.floor.push_back(AtbTriSrc{{{-50, -50, -50}, {50, -50, 50}, {-50, -50, 50}}});
  s.cell = 25.0f;
  s.walls = {_ATB_KAB{-50, -50, 50, -50, 0, -100, 32768, 0}, _ATB_KAB{50, 50, -50, 50, 0, -100, 0, 0},
             _ATB_KAB{-50, 50, -50, -50, 0, -100, 49152, 0}, _ATB_KAB{50, -50, 50, 50, 0, -100, 16384, 0}};
  return atb_build(s);
}
}  // namespace

GH_DISC_STEP(obj_data) {
  for (int n : {2001, 2002, 2003}) disc_write_file(root, "btl/" + std::to_string(n) + ".btl", disc_party_pack(n));
  // The enemies' packs (object data 1100 …).
  for (const EnemyLook& e : kEnemies)
    disc_write_file(root, "btl/" + std::to_string(1000 + e.model) + ".btl", disc_enemy_pack(e.model));
  // The sample scenes' characters (model words 181 and 182) wear the
  // party's figure under packs of their own: only the party's packs have
  // the bonbon's object module (docs/scenes.md).
  for (int n : {2181, 2182}) disc_write_file(root, "btl/" + std::to_string(n) + ".btl", disc_party_pack(n));
  // The special battles' characters 5 and 6 (model codes 135 and 136; 7
  // wears the default 2001), the party's figure.
  for (int n : {2135, 2136}) disc_write_file(root, "btl/" + std::to_string(n) + ".btl", disc_party_pack(n));
  // The sample scene's small character (model word 120), the party's figure.
  disc_write_file(root, "btl/2120.btl", disc_party_pack(2120));
  disc_ally_pack(root);
  // Character 2001's effect pack (the lunge's effect); the sample word 181
  // stands in for word 1, so its pack has one too.
  for (const char* e : {"p001", "p181"})
    disc_write_file(root, std::string("effects/chara/") + e + ".bin", pack_build(chara_effect_entries()));
  // The bonbons: small balls, 3 across, of the owner's colour.
  for (auto [e, r, g, b] : {std::tuple{"o000", 0.95f, 0.5f, 0.7f}, std::tuple{"c000", 0.95f, 0.85f, 0.3f},
                            std::tuple{"p000", 0.4f, 0.6f, 0.95f}}) {
    MdlDesc m = mdl_plain("ball", {mdl_sphere(1.5f, 6, 8, 0)}, r, g, b);
    m.name = std::string(e) + "_01";
    disc_write_file(root, std::string("bonbon/") + e + "/" + e + "_01.mdl", mdl_build(m));
  }
  disc_write_file(root, "map/001/001.atb", prop_atb());
}

// The surf jet, model word 153 ("btl/2153.btl"): an orange hull 10 wide and
// 18 long with the seat "Frame_isu" on its back, and its motions 101 idle
// (a slow bob), 103 straight (the bow raised), 305 and 308 leaning right
// and left (24 frames each).
namespace {
MotDesc jet_motion(f32 lean, f32 pitch) {
  MotDesc d;
  d.end_frame = 24;
  MotTrack hull;
  const f32 s = std::sin(lean / 2), c = std::cos(lean / 2), ps = std::sin(pitch / 2), pc = std::cos(pitch / 2);
  hull.rot_at = {{0, {ps, 0, s, pc * c}}, {12, {ps, 0, s * 0.8f, pc * c}}, {24, {ps, 0, s, pc * c}}};
  hull.pos_at = {{0, {0, 0, 0}}, {12, {0, -0.4f, 0}}, {24, {0, 0, 0}}};
  MotTrack seat;
  seat.base_pos[1] = -2.5f;
  d.tracks = {hull, seat};
  return d;
}
}  // namespace

std::vector<u8> disc_jet_pack() {
  const f32 half[3] = {5, 1.2f, 9};
  MdlMesh body = mdl_box(half, 0);
  const f32 up[3] = {0, -1.2f, 0};
  mdl_offset(body, up);
  MdlDesc m = mdl_plain("jet_hull", {body}, 0.95f, 0.45f, 0.1f);
  MdlObject seat;
  seat.name = "Frame_isu";
  seat.parent = 0;
  seat.pos[1] = -2.5f;
  m.objects.push_back(seat);
  m.name = "p153";
  const std::vector<size_t> numbers = {0, 101, 103, 305, 308};
  std::vector<std::vector<u8>> mots = {mot_build(jet_motion(0, 0)), mot_build(jet_motion(0, 0)),
                                             mot_build(jet_motion(0, -0.12f)), mot_build(jet_motion(-0.2f, -0.05f)),
                                             mot_build(jet_motion(0.2f, -0.05f))};
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(309, numbers, mots);
  return btl_build(d);
}

GH_DISC_STEP(surf_jet) { disc_write_file(root, "btl/2153.btl", disc_jet_pack()); }
