// The boss battle's files (docs/battle_boss.md): the cut-in animations
// "map/btl/btl34/e_btl34_001.map" … "005" (camera track 1 each), the boss's
// character packs "btl/1230.btl" … "1234.btl" (1233 the bits'), the effect
// packs "effects/chara/m230.bin" (entries 26-29, the shield) and "m234.bin"
// (the same, the last form's carriers)
// and their model "effects/e230/e230".
#include <array>
#include <string>
#include "effect/effect_res.h"
#include "engine/vq_fld.h"
#include "tools/disc/boss_battle.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/btl_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

namespace {
struct Node {
  std::string name;
  f32 x, y, z;
};

// A body of one colour standing on the floor (y up is negative), with
// nodes at the given places.
MdlDesc figure(const char* name, f32 size, f32 r, f32 g, f32 b, const std::vector<Node>& nodes) {
  MdlMesh body = mdl_sphere(size, 8, 12, 0);
  const f32 up[3] = {0, -size, 0};
  mdl_offset(body, up);
  MdlDesc m = mdl_plain("body", {body}, r, g, b);
  for (const Node& n : nodes) {
    MdlObject o;
    o.name = n.name;
    o.parent = 0;
    o.pos[0] = n.x, o.pos[1] = n.y, o.pos[2] = n.z;
    m.objects.push_back(o);
  }
  m.name = name;
  return m;
}

std::vector<Node> hit_nodes(f32 s) {
  return {{"Frame_root", 0, 0, 0}, {"Frame_c", 0, -s, 0}, {"Frame_b", 0, -s, 0}, {"Frame_a", 0, -2 * s, 0},
          {"Frame_kao", 0, -1.4f * s, -0.8f * s}};
}

// A motion of `frames` frames: the body bobbing by `bob` and scaled in
// height to `squash` at its end; the nodes keep their places.
std::vector<u8> motion(const MdlDesc& m, f32 frames, f32 bob, f32 squash) {
  return mot_build(disc_enemy_motion(m, frames, bob, 0, squash));
}

// The damaged looks "d.01" … "d.04": the body pressed flatter stage by stage.
std::vector<MdlMorph> damage_looks(const MdlMesh& body) {
  std::vector<MdlMorph> out;
  for (int k = 1; k <= 4; ++k) {
    MdlMorph mm{"d.0" + std::to_string(k), 0, 0, {}};
    const f32 f = 1.0f - 0.12f * f32(k);
    for (u32 i = 0; i < body.verts.size(); ++i) {
      const MdlVertex& v = body.verts[i];
      mm.verts.push_back(MdlMorphVertex{0, 0, i, {v.pos[0] * (2 - f), v.pos[1] * f, v.pos[2] * (2 - f)},
                                        {v.nrm[0], v.nrm[1], v.nrm[2]}});
    }
    out.push_back(mm);
  }
  return out;
}

// A form of the body: its hit nodes, the bits' start nodes "Frame_1" …
// "Frame_4" around its top, and the motions 1 idle, 2 damaged, 3 collapse,
// 31 change, 34 intro, 36 the first, 38-44 the bit phase's looks.
std::vector<u8> body_pack(int data, f32 r, f32 g, f32 b) {
  constexpr f32 kSize = 12;
  std::vector<Node> nodes = hit_nodes(kSize);
  for (int k = 0; k < 4; ++k)
    nodes.push_back({"Frame_" + std::to_string(k + 1), (k - 1.5f) * 14.0f, -2.2f * kSize, 0});
  MdlDesc m = figure(("m" + std::to_string(data - 1000)).c_str(), kSize, r, g, b, nodes);
  m.morphs = damage_looks(m.objects[0].meshes[0]);
  const std::vector<size_t> at = {0, 1, 2, 3, 31, 34, 36, 38, 39, 40, 41, 42, 43, 44};
  const std::vector<std::vector<u8>> mots = {
      motion(m, 40, 2, 1),  motion(m, 40, 2, 1),   motion(m, 12, 1, 0.9f), motion(m, 45, 0, 0.2f),
      motion(m, 60, 6, 1),  motion(m, 90, 4, 1),   motion(m, 40, 1, 1),    motion(m, 40, 2, 0.95f),
      motion(m, 40, 2, 0.9f), motion(m, 40, 2, 0.85f), motion(m, 40, 1, 0.8f), motion(m, 20, 3, 0.9f),
      motion(m, 20, 3, 0.85f), motion(m, 30, 4, 0.8f)};
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(45, at, mots);
  return btl_build(d);
}

// A bit: a small ball with the hit nodes; motions 1 idle, 2 hit, 3 fall.
std::vector<u8> bit_pack() {
  constexpr f32 kSize = 3;
  const MdlDesc m = figure("m233", kSize, 0.3f, 0.9f, 0.95f, hit_nodes(kSize));
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(4, {0, 1, 2, 3},
                              {motion(m, 20, 1, 1), motion(m, 20, 1, 1), motion(m, 10, 0, 1), motion(m, 24, 0, 0.1f)});
  return btl_build(d);
}

}  // namespace

// The effects' model: a pale sphere with the box corners "Frame_a" …
// "Frame_d" around it and the riding nodes "Frame_001" … "Frame_004" in a
// ring above the body.
MdlDesc boss_effect_model() {
  const std::vector<Node> nodes = {{"Frame_a", -30, -2, -30}, {"Frame_b", 30, -2, -30}, {"Frame_c", 30, -2, 30},
                                   {"Frame_d", -30, -2, 30},  {"Frame_001", -36, -40, 0}, {"Frame_002", -12, -48, 0},
                                   {"Frame_003", 12, -48, 0},  {"Frame_004", 36, -40, 0}};
  MdlDesc m = figure("e230", 30, 0.6f, 0.8f, 1.0f, nodes);
  MotDesc still;
  still.end_frame = 120;
  still.tracks.resize(1);  // the sphere without keys
  disc_node_tracks(still, m);
  m.motion = mot_build(still);
  return m;
}

namespace {

// Shield and carrier effect: the model for `frames` frames at `scale`,
// translucent by `alpha` (the open shield faint, the closed one dense).
std::vector<u8> ring_effect(s16 frames, f32 scale, f32 alpha) {
  EffRec m;
  m.kind = EFK_MODEL;
  m.frame_2 = frames;
  m.name = "effects/e230/e230";
  const std::array<f32, 4> s = {scale, scale, scale, 1}, c = {0.6f, 0.8f, 1.0f, alpha};
  return eff_build({m, eff_track(EFK_SCL, 0, 0, frames, s, s), eff_track(EFK_COLOR, 0, 0, frames, c, c)});
}

}  // namespace

std::vector<u8> boss_effect_pack() {
  std::vector<PackEntry> e(30);
  for (size_t i = 0; i < e.size(); ++i) e[i].name = "m230_" + std::to_string(i);
  e[26].data = ring_effect(100, 1.0f, 0.25f);
  e[27].data = ring_effect(100, 1.1f, 0.3f);
  e[28].data = ring_effect(60, 0.9f, 0.7f);
  e[29].data = ring_effect(60, 1.2f, 0.7f);
  return pack_build(e);
}

namespace {

// Where the body stands on "btl34" (row 30 puts it on slot 6 of the
// centre row), at the height of the bits' ring over it.
constexpr f32 kBodyAt[3] = {38.5f, -25.0f, 56.0f};

// A cut-in: one plain marker part and camera track 1, the eye sweeping in
// front of the body and above the party, from `x0` to `x1` beside it and
// down from 60 to 45 above the floor over `frames`, aimed at the body.
MapDesc cut_in(int n, f32 x0, f32 x1, s32 frames) {
  MapDesc d;
  d.name = "e_btl34_00" + std::to_string(n);
  MapModel mark;
  mark.name = "e_btl34_mark";
  const f32 half[3] = {1, 1, 1};
  mark.mdl = mdl_plain("mark", {mdl_box(half, 0)}, 1, 1, 1);
  d.models = {mark};
  MapPart p;
  p.pos[2] = 400;  // behind the arena's back wall: the camera track is what counts
  d.parts = {p};
  MapTrack t;
  t.key_size = sizeof(_FLD_EMV_KEY);
  t.end_frame = frames;
  t.repeat_num = t.restore_repeat_num = 1;
  const f32 x = kBodyAt[0], z = kBodyAt[2];
  t.keys = {map_key(_FLD_EMV_KEY{0, {x + x0, -60, z - 100}, {kBodyAt[0], kBodyAt[1], kBodyAt[2]}, {0, -1, 0}}),
            map_key(_FLD_EMV_KEY{frames, {x + x1, -45, z - 85}, {kBodyAt[0], kBodyAt[1], kBodyAt[2]}, {0, -1, 0}})};
  d.emv = std::vector<MapTrack>{t};
  return d;
}
}  // namespace

GH_DISC_STEP(boss_battle) {
  const f32 sweep[5][2] = {{-60, 40}, {50, -20}, {-50, 20}, {40, -40}, {0, 0}};
  for (int n = 1; n <= 5; ++n)
    disc_write_file(root, "map/btl/btl34/e_btl34_00" + std::to_string(n) + ".map",
                    map_build(cut_in(n, sweep[n - 1][0], sweep[n - 1][1], 120)));
  disc_write_file(root, "btl/1230.btl", body_pack(1230, 0.55f, 0.3f, 0.7f));
  disc_write_file(root, "btl/1231.btl", body_pack(1231, 0.75f, 0.3f, 0.45f));
  disc_write_file(root, "btl/1232.btl", body_pack(1232, 0.85f, 0.45f, 0.2f));
  disc_write_file(root, "btl/1233.btl", bit_pack());
  disc_write_file(root, "btl/1234.btl", body_pack(1234, 0.9f, 0.8f, 0.3f));
  disc_write_file(root, "effects/e230/e230.mdl", mdl_build(boss_effect_model()));
  // The shield plays from the first form's pack, the carriers from the
  // last form's (model 234): the same four entries.
  disc_write_file(root, "effects/chara/m230.bin", boss_effect_pack());
  disc_write_file(root, "effects/chara/m234.bin", boss_effect_pack());
}
