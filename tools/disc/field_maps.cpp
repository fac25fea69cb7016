// The disc's field images: the sample field "map/test/t01/t01.map", the
// fallback battle field "map/btl/btl00/btl00.map" and the common model pack
// "common/common.mdl" (docs/formats/map.md).
#include <cstdio>
#include "engine/vq_gs_mdl.h"
#include "sdk/gx.h"
#include "tools/disc/common_maps.h"
#include "tools/disc/field_shapes.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/tpl_writer.h"

namespace disc_shapes {
MdlDesc box_model(f32 hx, f32 hy, f32 hz, u32 vtx_format, s16 tex, f32 alpha) {
  MdlDesc d;
  MdlObject o;
  o.name = "body";
  const f32 half[3] = {hx, hy, hz};
  MdlMesh m = mdl_box(half, 0, vtx_format);
  const f32 up[3] = {0, -hy, 0};
  mdl_offset(m, up);
  o.meshes = {m};
  d.objects = {o};
  MdlMaterial mt;
  mt.tex_id = tex;
  d.field_textures = tex >= 0;
  mt.ambient[3] = alpha;
  if (vtx_format == 2) mt.flag |= MTL_VTX_COLOR;
  d.materials = {mt};
  return d;
}

MdlDesc plain_model(const MdlMesh& mesh, f32 r, f32 g, f32 b) { return mdl_plain("body", {mesh}, r, g, b); }

MdlDesc solid(f32 hx, f32 h, f32 hz, f32 r, f32 g, f32 b) {
  const f32 half[3] = {hx, h / 2, hz};
  MdlMesh m = mdl_box(half, 0);
  const f32 up[3] = {0, -h / 2, 0};
  mdl_offset(m, up);
  return plain_model(m, r, g, b);
}

MapPart part(s32 mdl, f32 x, f32 y, f32 z, s32 flag) {
  MapPart p;
  p.mdl_id = mdl;
  p.pos[0] = x;
  p.pos[1] = y;
  p.pos[2] = z;
  p.flag = flag;
  return p;
}

MdlDesc bed_model() {
  MdlDesc m = solid(11, 4, 6, 0.55f, 0.35f, 0.2f);
  const f32 blanket[3] = {8, 1, 5.5f}, pillow[3] = {2.5f, 1.5f, 4};
  MdlMesh b = mdl_box(blanket, 1), p = mdl_box(pillow, 2);
  const f32 b_at[3] = {2, -5, 0}, p_at[3] = {-8, -5.5f, 0};
  mdl_offset(b, b_at);
  mdl_offset(p, p_at);
  m.objects[0].meshes.push_back(b);
  m.objects[0].meshes.push_back(p);
  MdlMaterial cloth = m.materials[0];
  cloth.diffuse[0] = cloth.ambient[0] = 0.7f, cloth.diffuse[1] = cloth.ambient[1] = 0.8f;
  cloth.diffuse[2] = cloth.ambient[2] = 0.95f;
  MdlMaterial white = cloth;
  white.diffuse[0] = white.ambient[0] = white.diffuse[1] = white.ambient[1] = 0.95f;
  m.materials.push_back(cloth);
  m.materials.push_back(white);
  return m;
}

void follow_camera(MapDesc& d, std::array<u8, 4> bg) {
  d.etc = MapEtc{.bg_color = {bg[0], bg[1], bg[2], bg[3]}, .fov = 35, .height = 70, .dist = 90,
                 .limit_r = 90, .limit_l = 90, .limit_u = 40, .limit_d = 10};
  d.opt = std::array<f32, 6>{0, 0, 0, 1, 0, 0};
}

std::vector<_ATB_KAB> box_walls(f32 hx, f32 hz, s16 height) {
  return {
      _ATB_KAB{hx, -hz, -hx, -hz, 0, s16(-height), 0, 0},
      _ATB_KAB{hx, hz, hx, -hz, 0, s16(-height), 49152, 0},
      _ATB_KAB{-hx, hz, hx, hz, 0, s16(-height), 32768, 0},
      _ATB_KAB{-hx, -hz, -hx, hz, 0, s16(-height), 16384, 0},
  };
}
}  // namespace disc_shapes

using disc_shapes::box_model;
using disc_shapes::box_walls;
using disc_shapes::part;
using disc_shapes::plain_model;
using disc_shapes::solid;

namespace {
constexpr f32 kPi = 3.14159265f;

// A wall face hx long and h high standing on y = 0 at the model's origin,
// across x (axis 2) or z (axis 0), facing the side `sign` along its axis:
// the walkable side. The field culls it from behind, so a camera beyond
// the wall sees through it.
MdlDesc wall_face(f32 hx, f32 h, int axis, int sign) {
  const f32 half[3] = {axis == 0 ? 0.0f : hx, h / 2, axis == 2 ? 0.0f : hx};
  MdlMesh m;
  mdl_box_side(m, half, axis, sign);
  const f32 up[3] = {0, -h / 2, 0};
  mdl_offset(m, up);
  return plain_model(m, 0.62f, 0.52f, 0.42f);
}

MapModel door(const char* name) {
  MapModel m;
  m.name = name;
  m.mdl = box_model(5, 10, 0.5f);
  m.walls = {_ATB_KAB{-5, 0, 5, 0, 0, -20, 0, 0}};
  return m;
}

// An 8 x 8 opaque picture whose texel (x, y) is colour(x, y) (r, g, b).
template <class F>
TplPicture picture8(F colour) {
  TplPicture p;
  p.w = p.h = 8;
  p.rgba.resize(8 * 8 * 4);
  for (u32 y = 0; y < 8; ++y)
    for (u32 x = 0; x < 8; ++x) {
      u8* t = &p.rgba[(y * 8 + x) * 4];
      colour(x, y, t);
      t[3] = 255;
    }
  return p;
}

std::vector<u8> checker_tpl(u8 r, u8 g, u8 b) {
  const TplPicture p = picture8([&](u32 x, u32 y, u8* t) {
    const bool dark = ((x >> 1) ^ (y >> 1)) & 1;
    t[0] = dark ? r / 2 : r;
    t[1] = dark ? g / 2 : g;
    t[2] = dark ? b / 2 : b;
  });
  return tpl_build({TplImage{p, GX_TF_RGB565}});
}

// Parts of wall faces 40 high standing on the floor along a field's outer
// walls; `faces` holds {half length, axis, sign, x, y, z} of each.
struct WallFace {
  f32 hx;
  int axis, sign;
  f32 x, y, z;
};
void add_wall_faces(MapDesc& d, const char* field, const std::vector<WallFace>& faces) {
  for (const WallFace& f : faces) {
    const s32 m = s32(d.models.size());
    d.models.push_back(MapModel{.name = std::string(field) + "_wall" + std::to_string(m),
                                .mdl = wall_face(f.hx, 40, f.axis, f.sign)});
    d.parts.push_back(part(m, f.x, f.y, f.z));
  }
}

// A part-move track turning a door part about y over 60 frames.
MapTrack door_swing(s32 obj) {
  MapTrack t;
  t.key_size = sizeof(_FLD_PMV_KEY);
  t.end_frame = 60;
  t.obj_id = obj;
  t.repeat_num = 1;
  for (s32 f : {0, 60}) {
    _FLD_PMV_KEY k{};
    k.frame = f;
    k.rot[1] = f == 0 ? 0.0f : kPi / 2;
    k.scl[0] = k.scl[1] = k.scl[2] = 1.0f;
    t.keys.push_back(map_key(k));
  }
  return t;
}
}  // namespace

// Models: 0 the textured floor, 1 a house with walls (SL01), 2 and 3 the
// plain door pair, 4 and 5 the kind 9/10 door pair, 6 a hide wall, 7 a
// billboard sign, 8 a glass pane, 9 a sequence lamp (SL00).
MapDesc map_sample_t01() {
  MapDesc d;
  d.name = "t01";
  MapModel floor;
  floor.name = "t01_floor";
  floor.mdl = box_model(95, 0.5f, 35, 3, 0);
  MapModel house;
  house.name = "t01_house";
  house.mdl = box_model(10, 15, 8);
  house.walls = box_walls(10, 8, 30);
  house.pack = MapPack::Sl01;
  MapModel hw;
  hw.name = "h_wall01";
  hw.mdl = box_model(20, 10, 0.5f, 2);
  MapModel sign;
  sign.name = "t01_sign";
  sign.mdl = box_model(3, 3, 0.1f);
  MapModel glass;
  glass.name = "t01_glass";
  glass.mdl = box_model(6, 6, 0.2f, 3, -1, 0.5f);
  MapModel lamp;
  lamp.name = "t01_lamp";
  lamp.mdl = box_model(1, 4, 1, 2);
  lamp.pack = MapPack::Sl00;
  d.models = {floor, house, door("ytobira01b"), door("ytobira01c"), door("ydoor_k9"), door("ydoor_k10"),
              hw, sign, glass, lamp};
  d.parts = {part(0, 65, 1, 5),  // its top at y 0, where the ground is
             part(1, 25, 0, 6),
             part(1, 135, -20, 6),
             part(2, 55, 0, 38, FOBJ_COMMON),
             part(3, 65, 0, 38, FOBJ_COMMON),
             part(4, 95, 0, 2, FOBJ_COMMON),
             part(5, 105, 0, 2, FOBJ_COMMON),
             part(6, 80, 0, 39),
             part(7, 45, -12, 20, FOBJ_BILLBOARD_Y),
             part(8, 70, 0, 30),
             part(9, 10, 0, 30)};
  d.parts[5].uid = d.parts[6].uid = 20;
  d.parts[9].pri = 1005;
  d.parts[10].flag |= FOBJ_SEQ_RETURN;
  d.tex = {MapTexture{checker_tpl(90, 160, 70), MapPack::Plain}};
  d.tex_tbl = {_FLD_TEX_TBL_DATA{0, 0, 0, 0}};
  MapEtc e;
  e.bg_color[0] = 40;
  e.bg_color[1] = 60;
  e.bg_color[2] = 90;
  // The follow camera: eye 70 above the target's height and 90 away, up to
  // 40 higher on the stick, so that it looks down onto the field (a
  // narrower view brings the party near); the turn limits of 90 degrees
  // each way give way to free turning (spare value 3 of 0).
  e.fov = 35;
  e.height = 70;
  e.dist = 90;
  e.limit_l = 90;
  e.limit_r = 90;
  e.limit_u = 40;
  e.limit_d = 10;
  d.etc = e;
  // Spare values: 1 the sliding-floor row (2.5: row 2), 3 free turning (0),
  // 4 the far distance of the objects (300).
  d.opt = std::array<f32, 6>{0, 2.5f, 0, 0, 300, 0};
  MapTrack seq;
  seq.flag = FMOT_LOOP_KEY;
  seq.key_size = sizeof(_FLD_SEQ_KEY);
  seq.end_frame = 60;
  for (s32 f : {0, 30, 60}) seq.keys.push_back(map_key(_FLD_SEQ_KEY{f, f == 30 ? 1 : 0}));
  d.seq_data = {{seq}};
  d.seq = {_FLD_SEQ_OBJ{10, 0, 0, 0, 0, -1, 0}};
  map_sample_t01_play(d);
  map_sample_t01_ground(d);
  return d;
}

MapDesc map_sample_btl00() {
  MapDesc d;
  d.name = "btl00";
  MapModel floor;
  floor.name = "btl00_floor";
  floor.mdl = box_model(100, 0.5f, 100);
  d.models = {floor};
  d.parts = {part(0, 100, 0, 100)};
  MapEtc e;
  e.fov = 45;
  e.dist = 300;
  d.etc = e;
  return d;
}

// 153 entries: the doors at their common ids (85, 86, 148, 149), the two
// animated door fields at 150 and 151, small empty fields elsewhere, those
// of the common objects named after their models (kCommonPackNames).
std::vector<u8> common_pack_sample() {
  std::vector<std::pair<std::string, std::vector<u8>>> e;
  for (int k = 0; k < kCommonEntries; ++k) {
    const s32 id = k + 1;
    MapDesc d;
    std::string name;
    if (id == kCommonDoorL || id == kCommonDoorR || id == 148 || id == 149) {
      name = id == kCommonDoorL ? "ytobira01b" : id == kCommonDoorR ? "ytobira01c" : id == 148 ? "ydoor_k9" : "ydoor_k10";
      d.models = {door(name.c_str())};
      d.parts = {part(0, 0, 0, 0)};
    } else if (id == 150 || id == 151) {
      name = id == 150 ? "ydoor_anim9" : "ydoor_anim10";
      d.models = {door(name.c_str())};
      d.parts = {part(0, 0, 0, 0)};
      d.pmv = std::vector<MapTrack>{door_swing(0)};
    } else {
      char n[16];
      std::snprintf(n, sizeof n, "cmn%03d", id);
      name = n;
      for (const CommonPackName& c : kCommonPackNames)
        if (c.id == id) name = c.name;
    }
    d.name = name;
    e.emplace_back(name, map_build(d));
  }
  return common_pack_build(e);
}

// What stands on the attribute map's ground beside the floor: the ramp
// (x 80..120, up to y -20), the platform (x 120..160 at y -20) the second
// house stands on, gate 2 (x 20, z 10..30) and the outer walls, open at
// exit 1 (x 160, z 10..30).
void map_sample_t01_ground(MapDesc& d) {
  const s32 m0 = s32(d.models.size());
  d.models.push_back(MapModel{.name = "t01_ramp", .mdl = plain_model(mdl_ramp(20, 20, 35, 0), 0.72f, 0.68f, 0.58f)});
  d.models.push_back(MapModel{.name = "t01_platform", .mdl = solid(20, 20, 35, 0.72f, 0.68f, 0.58f)});
  d.models.push_back(MapModel{.name = "t01_gate", .mdl = solid(0.5f, 16, 10, 0.5f, 0.33f, 0.2f)});
  d.parts.push_back(part(m0, 100, 0, 5));
  d.parts.push_back(part(m0 + 1, 140, 0, 5));
  d.parts.push_back(part(m0 + 2, 20, 0, 20));
  add_wall_faces(d, "t01", {{95, 2, 1, 65, 0, -30}, {95, 2, -1, 65, 0, 40}, {35, 0, 1, -30, 0, 5},
                            {20, 0, -1, 160, -20, -10}, {5, 0, -1, 160, -20, 35}});
}

// ---- What plays in the sample field: the camera track, field and player
// lights and fog, a turning part, a palette-timed panel, far-clip and
// near-fade parts and a part behind the hide wall. ----

namespace {
template <class K>
MapTrack play_track(const std::vector<K>& keys, s32 end, s16 repeat = -1) {
  MapTrack t;
  t.key_size = sizeof(K);
  t.end_frame = end;
  t.repeat_num = repeat;
  t.restore_repeat_num = repeat;
  for (const K& k : keys) t.keys.push_back(map_key(k));
  return t;
}

// The eye stays over 100 units before the hide wall, so that it hides.
_FLD_EMV_KEY cam_key(s32 f, f32 x) { return _FLD_EMV_KEY{f, {x, -45, -65}, {x + 10, -5, 20}, {0, -1, 0}}; }

}  // namespace

namespace disc_shapes {
_FLD_LGT_KEY light_key(s32 f, const f32 pos[4], const f32 dir[3], const f32 diffuse[3]) {
  _FLD_LGT_KEY k{};
  k.frame = f;
  k.ki = 1.0f;
  for (int i = 0; i < 4; ++i) k.pos[i] = pos[i];
  for (int i = 0; i < 3; ++i) k.dir[i] = dir[i], k.diffuse[i] = diffuse[i], k.amb[i] = 0.25f, k.spec[i] = 0.0f;
  k.amb[3] = k.diffuse[3] = k.spec[3] = 1.0f;
  k.pe = 4.0f;
  k.pc = 25.0f;
  return k;
}
}  // namespace disc_shapes

namespace {
using disc_shapes::light_key;

_FLD_FOG_KEY fog_key(s32 f, f32 nz, f32 fz, f32 r, f32 g, f32 b) { return _FLD_FOG_KEY{f, nz, fz, 0, {r, g, b, 1}}; }

// Three palettes of one two-colour C4 picture: the encoder's and the same
// with its channels turned (RGB5A3 entries, opaque), 16 entries each.
std::vector<u8> palette_panel() {
  const TplPicture p = picture8([](u32 x, u32, u8* t) {
    const bool stripe = (x / 2) & 1;
    t[0] = stripe ? 248 : 32;
    t[1] = stripe ? 200 : 32;
    t[2] = stripe ? 32 : 96;
  });
  std::vector<u16> pal;
  tpl_encode(p, GX_TF_C4, GX_TL_RGB5A3, &pal);
  pal.resize(16, 0x8000);
  std::vector<std::vector<u16>> pals(3, pal);
  for (u16& e : pals[1]) e = u16(0x8000 | (e & 0x1F) << 10 | (e >> 10 & 0x1F) << 5 | (e >> 5 & 0x1F));
  for (u16& e : pals[2]) e = u16(0x8000 | (e >> 5 & 0x1F) << 10 | (e & 0x1F) << 5 | (e >> 10 & 0x1F));
  return tple_build("t01_panel", {tpl_build({TplImage{p, GX_TF_C4, GX_TL_RGB5A3}})}, pals);
}
}  // namespace

void map_sample_t01_play(MapDesc& d) {
  // Models 10 to 14: the turning block, the panel (texture 1), the far post,
  // the near-fade pillar and the block behind the hide wall.
  const s32 m0 = s32(d.models.size());
  MapModel spin;
  spin.name = "t01_spin";
  spin.mdl = box_model(3, 3, 3);
  MapModel panel;
  panel.name = "t01_panel";
  panel.mdl = box_model(5, 5, 0.2f, 3, 1);
  MapModel post;
  post.name = "t01_post";
  post.mdl = box_model(1.5f, 12, 1.5f);
  MapModel pillar;
  pillar.name = "t01_pillar";
  pillar.mdl = box_model(1.5f, 15, 1.5f);
  pillar.flag = FMDL_FADE;
  pillar.ext = _FLD_MDL_EXT{8, 40, 0.2f, 0};
  MapModel hidden;
  hidden.name = "t01_behind";
  hidden.mdl = box_model(3, 3, 3);
  d.models.insert(d.models.end(), {spin, panel, post, pillar, hidden});
  const s32 p0 = s32(d.parts.size());
  d.parts.push_back(part(m0, 118, 0, 22));
  d.parts.push_back(part(m0 + 1, 30, -8, 38));
  d.parts.push_back(part(m0 + 2, 150, 0, 35));
  d.parts.back().far_clip = 130;
  d.parts.push_back(part(m0 + 3, 80, 0, -34));
  d.parts.push_back(part(m0 + 4, 80, 0, 45));

  d.tex.push_back(MapTexture{palette_panel(), MapPack::Plain});
  d.tex_tbl.push_back(_FLD_TEX_TBL_DATA{1, 0, s16(m0 + 1), 0});
  MapPalette pam;
  for (s16 f : {s16(4), s16(4), s16(8)}) pam.keys.push_back({f, std::vector<s16>(16, 0)});
  d.pam = {pam};
  d.plp = {_FLD_PLP_DATA{s16(p0 + 1), 0, 0, 1}};

  _FLD_PMV_KEY r0{0, {118, 0, 22}, {0, 0, 0}, {1, 1, 1}}, r1{120, {118, 0, 22}, {0, 2 * kPi, 0}, {1, 1, 1}};
  d.pmv = std::vector<MapTrack>{play_track<_FLD_PMV_KEY>({r0, r1}, 120)};
  d.pmv->back().obj_id = p0;
  d.emv = std::vector<MapTrack>{play_track<_FLD_EMV_KEY>({cam_key(0, 25), cam_key(240, 125), cam_key(480, 25)}, 480)};

  const f32 sun0[4] = {-0.6f, -1, -0.5f, 0}, sun1[4] = {0.6f, -1, -0.5f, 0};
  const f32 spot0[4] = {20, -40, 20, 1}, spot1[4] = {140, -40, 20, 1};
  const f32 down[3] = {0, 1, 0}, none[3] = {0, 0, 0};
  const f32 warm[3] = {0.8f, 0.7f, 0.55f}, blue[3] = {0.3f, 0.5f, 1.0f}, white[3] = {0.9f, 0.9f, 0.9f};
  d.lgt = {play_track<_FLD_LGT_KEY>({light_key(0, sun0, none, warm), light_key(200, sun1, none, warm),
                                     light_key(400, sun0, none, warm)}, 400),
           play_track<_FLD_LGT_KEY>({light_key(0, spot0, down, blue), light_key(160, spot1, down, blue),
                                     light_key(320, spot0, down, blue)}, 320)};
  d.fog = {play_track<_FLD_FOG_KEY>({fog_key(0, 60, 260, 0.55f, 0.6f, 0.7f), fog_key(300, 120, 320, 0.7f, 0.6f, 0.5f),
                                     fog_key(600, 60, 260, 0.55f, 0.6f, 0.7f)}, 600)};
  d.lgt2 = {play_track<_FLD_LGT_KEY>({light_key(0, sun1, none, white), light_key(10, sun1, none, white)}, 10)};
  d.fog2 = {play_track<_FLD_FOG_KEY>({fog_key(0, 80, 400, 0.4f, 0.4f, 0.45f), fog_key(10, 80, 400, 0.4f, 0.4f, 0.45f)}, 10)};
}

// The sample's neighbour "map/test/t01/t02": one textured floor 100 x 40 under
// a sun of its own; the
// follow camera of t01 (eye 70 above the target, 90 away) kept within 90
// degrees each way of looking north, so it swings behind the leader arriving
// at exit 1 and looks east along the field; spare value 3 set, which turns
// the pad control of the trace camera off (the limits stay).
namespace {
// The look of a plain floor field: the checker texture of colour rgb on its
// floor, background bg, t02's follow camera (the pad control off) and a sun
// of its own high in the south-west (y grows downwards), lighting the whole
// floor.
void floor_look(MapDesc& d, std::array<u8, 3> rgb, std::array<u8, 4> bg) {
  d.tex = {MapTexture{checker_tpl(rgb[0], rgb[1], rgb[2]), MapPack::Plain}};
  d.tex_tbl = {_FLD_TEX_TBL_DATA{0, 0, 0, 0}};
  disc_shapes::follow_camera(d, bg);
  const f32 sun[4] = {-0.5f, 1, -0.4f, 0}, none[3] = {0, 0, 0}, white[3] = {0.8f, 0.8f, 0.8f};
  d.lgt = {play_track<_FLD_LGT_KEY>({light_key(0, sun, none, white), light_key(10, sun, none, white)}, 10)};
}

// t02's floor and its walls but the west side's, which each room gives.
MapDesc t02_room(const std::vector<WallFace>& west) {
  MapDesc d;
  d.name = "t02";
  d.models = {MapModel{.name = "t02_floor", .mdl = box_model(50, 0.5f, 20, 3, 0)}};
  d.parts = {part(0, 50, 1, 20)};
  std::vector<WallFace> faces = {{50, 2, 1, 50, 0, 0}, {50, 2, -1, 50, 0, 40}, {20, 0, -1, 100, 0, 20}};
  faces.insert(faces.end(), west.begin(), west.end());
  add_wall_faces(d, "t02", faces);
  floor_look(d, {170, 140, 80}, {70, 50, 40, 0});
  return d;
}
}  // namespace

// The outer walls, open at exit 1 (x 0, z 10..30).
MapDesc map_sample_t02() { return t02_room({{5, 0, 1, 0, 0, 5}, {5, 0, 1, 0, 0, 35}}); }

// The bedroom's room: t02 open on its west side from z 0 to 30 (its exit
// to tst02) onto a hall floor reaching past the door point (-66, 0, 0),
// x -76..0 and z -10..30, over which the visitor walks out.
// Its beds, drawn only (the scene's bed rows are signs): the player's at
// (4, 15) and four along the east wall at x 85, each a wooden frame under a
// pale blanket, the pillow at its west end.
MapDesc map_sample_bedroom() {
  MapDesc d = t02_room({{5, 0, 1, 0, 0, 35}});
  // A lit room: a lighter floor and background than the corridor t02's.
  floor_look(d, {215, 195, 150}, {150, 130, 110, 0});
  const s32 hall = s32(d.models.size());
  d.models.push_back(MapModel{.name = "bedroom_hall", .mdl = box_model(38, 0.5f, 20, 3, 0)});
  d.parts.push_back(part(hall, -38, 1, 10));
  const s32 bed = s32(d.models.size());
  d.models.push_back(MapModel{.name = "bedroom_bed", .mdl = disc_shapes::bed_model()});
  for (const f32 z : {6.0f, 20.0f, 34.0f, 48.0f}) d.parts.push_back(part(bed, 85, 0, z));
  d.parts.push_back(part(bed, 4, 0, 15));
  return d;
}

// The scripts' sample sub-field "common/system/test_sub01.map": a door
// (uid 7, walls of its own) that swings a quarter turn once over 30 frames,
// two lids sharing one model name (uid 8 and 9), and camera track 1 gliding
// along x over 30 frames.
MapDesc map_sample_sub01() {
  MapDesc d;
  d.name = "test_sub01";
  MapModel lid;
  lid.name = "sub_lid";
  lid.mdl = box_model(2, 1, 2);
  d.models = {door("sub_door"), lid};
  d.parts = {part(0, 0, 0, 0), part(1, 12, 0, 0), part(1, -12, 0, 0)};
  d.parts[0].uid = 7;
  d.parts[1].uid = 8;
  d.parts[2].uid = 9;
  d.pmv = std::vector<MapTrack>{door_swing(0)};
  d.emv = std::vector<MapTrack>{play_track<_FLD_EMV_KEY>({cam_key(0, 0), cam_key(60, 30)}, 60, 1)};
  return d;
}

GH_DISC_STEP(sub_fields) { disc_write_file(root, "common/system/test_sub01.map", map_build(map_sample_sub01())); }

// Elevators: a car is an open box, its floor 18 units square and a back
// wall toward +z (a car faces -z at rotation 0).
namespace {
MapModel elevator_car(const char* name, f32 r, f32 g, f32 b) {
  const f32 slab[3] = {9, 0.5f, 9}, back[3] = {9, 14, 0.5f};
  MdlMesh floor = mdl_box(slab, 0);
  const f32 down[3] = {0, -0.5f, 0}, behind[3] = {0, -14, 9.5f};
  mdl_offset(floor, down);
  MdlMesh wall = mdl_box(back, 0);
  mdl_offset(wall, behind);
  MapModel m;
  m.name = name;
  m.mdl = plain_model(floor, r, g, b);
  m.mdl.objects[0].meshes.push_back(wall);
  return m;
}

constexpr f32 kElvCarX[4] = {15, 38, 62, 85};
constexpr f32 kElvCarZ = 55;
}  // namespace

// The car of an animation, moving from y0 to y1 over 61 frames.
MapDesc map_sample_elevator_anim(const char* name, const char* car, f32 y0, f32 y1) {
  MapDesc d;
  d.name = name;
  const bool gondola = std::string(car).rfind("gondola", 0) == 0;
  d.models = {gondola ? elevator_car(car, 0.75f, 0.2f, 0.15f) : elevator_car(car, 0.45f, 0.55f, 0.7f)};
  d.parts = {part(0, 0, y0, 0)};
  MapTrack t;
  t.key_size = sizeof(_FLD_PMV_KEY);
  t.end_frame = 61;
  t.obj_id = 0;
  t.repeat_num = 1;
  for (s32 f : {0, 61}) {
    _FLD_PMV_KEY k{};
    k.frame = f;
    k.pos[1] = f == 0 ? y0 : y1;
    k.scl[0] = k.scl[1] = k.scl[2] = 1.0f;
    t.keys.push_back(map_key(k));
  }
  d.pmv = std::vector<MapTrack>{t};
  return d;
}

// The floors: ground x 0..100, z 0..70, walls about it, and four cars
// behind the line z 40 (uids 10011..10014 over exits 11..14): on tst03 two
// up and one down elevator and a gondola going down; on tst04 the other way.
MapDesc map_sample_elevator_floor(s32 which) {
  MapDesc d;
  d.name = which == 0 ? "tst03" : "tst04";
  d.models = {MapModel{.name = d.name + "_floor", .mdl = box_model(50, 0.5f, 35, 3, 0)}};
  d.parts = {part(0, 50, 1, 35)};
  add_wall_faces(d, d.name.c_str(), {{50, 2, 1, 50, 0, 0}, {50, 2, -1, 50, 0, 70}, {35, 0, -1, 100, 0, 35},
                                     {5, 0, 1, 0, 0, 5}, {20, 0, 1, 0, 0, 50}});
  const char* up = which == 0 ? "elv_ita_u" : "elv_ita_d";
  const char* down = which == 0 ? "elv_ita_d" : "elv_ita_u";
  const char* names[4] = {up, up, down, which == 0 ? "gondola_d" : "gondola_u"};
  for (s32 i = 0; i < 4; ++i) {
    const s32 m = s32(d.models.size());
    d.models.push_back(elevator_car(names[i], 0.45f, 0.55f, 0.7f));
    d.parts.push_back(part(m, kElvCarX[i], 0, kElvCarZ));
    d.parts.back().uid = 10011 + i;
  }
  floor_look(d, {120, 130, 150}, {40, 45, 60, 0});
  return d;
}

// Kinds 0 and 2: departure (_01; the gondola's "a_gondola_d"/"_u") and
// arrival (_02) of the down and the up car. A car leaving down sinks (y
// grows downwards), one leaving up rises; an arriving one comes to rest.
const ElvAnimDesc kElvAnims[8] = {
    {"a_elv_ita_d_01", "elv_ita_d", 0, 60},  {"a_elv_ita_d_02", "elv_ita_d", 60, 0},
    {"a_elv_ita_u_01", "elv_ita_u", 0, -60}, {"a_elv_ita_u_02", "elv_ita_u", -60, 0},
    {"a_gondola_d", "gondola_d", 0, 60},     {"a_gondola_d_02", "gondola_d", 60, 0},
    {"a_gondola_u", "gondola_u", 0, -60},    {"a_gondola_u_02", "gondola_u", -60, 0},
};

GH_DISC_STEP(elevator_anims) {
  for (const ElvAnimDesc& a : kElvAnims)
    disc_write_file(root, std::string("common/system/") + a.name + ".map",
                    map_build(map_sample_elevator_anim(a.name, a.car, a.y0, a.y1)));
}

// The litter and crowd square "tst05": ground x 0..160, z 0..80 under a
// sun, walls about it, and twelve litter spots (uids 500..511, common id
// 154) in rows of four at x 40..85, z 20, 40 and 60, hidden already in the
// file as the restore hides them (a piece shows in a spot's place). The
// crowd stands east of them.
MapDesc map_sample_tst05() {
  MapDesc d;
  d.name = "tst05";
  d.models = {MapModel{.name = "tst05_floor", .mdl = box_model(80, 0.5f, 40, 3, 0)}};
  d.parts = {part(0, 80, 1, 40)};
  add_wall_faces(d, "tst05", {{80, 2, 1, 80, 0, 0}, {80, 2, -1, 80, 0, 80}, {40, 0, -1, 160, 0, 40},
                              {40, 0, 1, 0, 0, 40}});
  const s32 spot = s32(d.models.size());
  d.models.push_back(MapModel{.name = "gomi_spot", .mdl = solid(1.5f, 0.5f, 1.5f, 0.9f, 0.9f, 0.2f),
                              .common_id = kGomiSpotCommonId});
  for (s32 i = 0; i < 12; ++i) {
    d.parts.push_back(part(spot, 40.0f + 15.0f * f32(i % 4), 0, 20.0f + 20.0f * f32(i / 4), FOBJ_COMMON | FOBJ_HIDDEN));
    d.parts.back().uid = 500 + i;
  }
  floor_look(d, {110, 150, 100}, {60, 70, 90, 0});
  return d;
}

// A litter piece "common/search/NAME.map": one small solid of its kind's
// colour with a wall on each side, its model carrying the kind's common id
// (the game gives its part the spot's id, so the walls answer for the spot).
MapDesc map_sample_gomi(const char* name, s32 common_id, f32 r, f32 g, f32 b) {
  MapDesc d;
  d.name = name;
  const bool paper = common_id == kGomiSpotCommonId;  // a flat sheet; cans and jewels stand
  const f32 hx = paper ? 2.5f : 1.5f, h = paper ? 0.6f : 2.5f;
  d.models = {MapModel{.name = name, .mdl = solid(hx, h, hx, r, g, b), .common_id = common_id,
                       .walls = box_walls(hx, hx, 10)}};
  d.parts = {part(0, 0, 0, 0, FOBJ_COMMON)};
  return d;
}

GH_DISC_STEP(litter_maps) {
  disc_write_file(root, "map/test/t01/tst05.map", map_build(map_sample_tst05()));
  disc_write_file(root, "common/search/gomikm.map", map_build(map_sample_gomi("gomikm", 154, 0.95f, 0.95f, 0.9f)));
  disc_write_file(root, "common/search/gomikn.map", map_build(map_sample_gomi("gomikn", 155, 0.6f, 0.65f, 0.7f)));
  disc_write_file(root, "common/search/gomijw.map", map_build(map_sample_gomi("gomijw", 156, 0.3f, 0.5f, 1.0f)));
}
