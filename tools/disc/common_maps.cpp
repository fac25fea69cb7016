// The common map objects' field images: the open models the handlers show
// (the chest's lid opening, the found key rising, the deposit breaking and
// broken), the tent unfolding, and the closed objects standing on tst01's
// field (docs/scripts.md, "Common map objects").
#include "tools/disc/common_maps.h"
#include "tools/disc/field_shapes.h"

using disc_shapes::box_walls;
using disc_shapes::part;
using disc_shapes::plain_model;
using disc_shapes::solid;

namespace {
constexpr f32 kBrown[3] = {0.55f, 0.32f, 0.12f}, kGold[3] = {0.95f, 0.78f, 0.2f}, kRock[3] = {0.45f, 0.43f, 0.4f};

MapModel model(const char* name, MdlDesc mdl, std::vector<_ATB_KAB> walls = {}) {
  MapModel m;
  m.name = name;
  m.mdl = std::move(mdl);
  m.walls = std::move(walls);
  return m;
}

// A box of half sizes h at offset d (y grows downward) of one colour.
MdlDesc box_at(const f32 h[3], const f32 d[3], const f32 rgb[3]) {
  MdlMesh m = mdl_box(h, 0);
  mdl_offset(m, d);
  return plain_model(m, rgb[0], rgb[1], rgb[2]);
}

// The chest's lid, 6 wide and 5 deep, hinged at its back edge (the model's
// origin), lying closed towards -z.
MdlDesc chest_lid() {
  const f32 h[3] = {3, 0.5f, 2.5f}, d[3] = {0, -0.5f, -2.5f};
  return box_at(h, d, kGold);
}

MdlDesc the_key() {
  const f32 shaft[3] = {0.3f, 1.5f, 0.3f}, ds[3] = {0, -1.5f, 0};
  const f32 ring[3] = {1, 1, 0.3f}, dr[3] = {0, -4, 0};
  MdlDesc m = box_at(shaft, ds, kGold);
  MdlMesh r = mdl_box(ring, 0);
  mdl_offset(r, dr);
  m.objects[0].meshes.push_back(r);
  return m;
}

// A part-move key.
_FLD_PMV_KEY key(s32 f, const f32 pos[3], const f32 rot[3], const f32 scl[3]) {
  _FLD_PMV_KEY k{};
  k.frame = f;
  for (int i = 0; i < 3; ++i) k.pos[i] = pos[i], k.rot[i] = rot[i], k.scl[i] = scl[i];
  return k;
}

// A track played once moving part obj from key a at frame 0 to key b at end.
MapTrack once(s32 obj, s32 end, const _FLD_PMV_KEY& a, const _FLD_PMV_KEY& b) {
  MapTrack t;
  t.key_size = sizeof(_FLD_PMV_KEY);
  t.end_frame = end;
  t.obj_id = obj;
  t.repeat_num = 1;
  t.restore_repeat_num = 1;
  t.keys = {map_key(a), map_key(b)};
  return t;
}

constexpr f32 kOne[3] = {1, 1, 1}, kZero[3] = {0, 0, 0};
}  // namespace

MapDesc map_common_chest_open() {
  MapDesc d;
  d.name = "a_t_box01_1";
  d.models = {model("t_box01_body", solid(3, 4, 2.5f, kBrown[0], kBrown[1], kBrown[2])), model("t_box01_lid", chest_lid())};
  const f32 hinge[3] = {0, -4, 2.5f}, open[3] = {-1.9f, 0, 0};
  d.parts = {part(0, 0, 0, 0), part(1, hinge[0], hinge[1], hinge[2])};
  d.pmv = std::vector<MapTrack>{once(1, 20, key(0, hinge, kZero, kOne), key(20, hinge, open, kOne))};
  return d;
}

MapDesc map_common_key_found() {
  MapDesc d;
  d.name = "hkey02";
  d.models = {model("hkey02", the_key())};
  d.parts = {part(0, 0, 0, 0)};
  const f32 up[3] = {0, -6, 0}, turn[3] = {0, 6.2831853f, 0};
  d.pmv = std::vector<MapTrack>{once(0, 30, key(0, kZero, kZero, kOne), key(30, up, turn, kOne))};
  return d;
}

MapDesc map_common_rock_break() {
  MapDesc d;
  d.name = "a_kouseki_1";
  const f32 h[3] = {1.2f, 1.2f, 1.2f}, lift[3] = {0, -1.2f, 0};
  d.models = {model("kouseki_piece", box_at(h, lift, kRock))};
  // Three pieces flying apart and turning.
  const f32 from[3][3] = {{-1, -3, 0}, {1, -3, 1}, {0, -4, -1}};
  const f32 to[3][3] = {{-6, -1, 1}, {5, -1, 4}, {1, -2, -6}};
  const f32 spin[3] = {2, 1, 0};
  d.pmv.emplace();
  for (s32 i = 0; i < 3; ++i) {
    d.parts.push_back(part(0, from[i][0], from[i][1], from[i][2]));
    d.pmv->push_back(once(i, 15, key(0, from[i], kZero, kOne), key(15, to[i], spin, kOne)));
  }
  return d;
}

MapDesc map_common_rock_broken() {
  MapDesc d;
  d.name = "a_kouseki_aft_1";
  d.models = {model("kouseki_aft", solid(3.5f, 1, 3.5f, kRock[0] * 0.8f, kRock[1] * 0.8f, kRock[2] * 0.8f))};
  d.parts = {part(0, 0, 0, 0)};
  return d;
}

// The tent, 24 wide, 24 high and 24 deep (the party inside), rising from the ground over 40
// frames.
MapDesc map_common_tent() {
  MapDesc d;
  d.name = "a_ptent01_1";
  d.models = {model("ptent01", solid(12, 24, 12, 0.35f, 0.75f, 0.4f))};
  d.parts = {part(0, 0, 0, 0)};
  const f32 flat[3] = {1, 0.05f, 1};
  d.pmv = std::vector<MapTrack>{once(0, 40, key(0, kZero, kZero, flat), key(40, kZero, kZero, kOne))};
  return d;
}

void map_common_parts(MapDesc& d, const std::vector<CommonPartDesc>& parts) {
  auto add = [&](const char* name, MdlDesc mdl, f32 hx, f32 hz, s16 h) {
    for (s32 m = 0; m < s32(d.models.size()); ++m)
      if (d.models[size_t(m)].name == name) return m;
    d.models.push_back(model(name, std::move(mdl), box_walls(hx, hz, h)));
    return s32(d.models.size()) - 1;
  };
  for (const CommonPartDesc& p : parts) {
    s32 m = -1;
    const std::string n = p.model;
    if (n == "t_box01") {
      MdlDesc body = solid(3, 4, 2.5f, kBrown[0], kBrown[1], kBrown[2]);
      MdlMesh lid = chest_lid().objects[0].meshes[0];
      const f32 hinge[3] = {0, -4, 2.5f};
      mdl_offset(lid, hinge);
      body.objects[0].meshes.push_back(lid);
      m = add(p.model, body, 3, 2.5f, 8);
    } else if (n == "hkey01") {
      m = add(p.model, solid(1.5f, 2, 1.5f, kGold[0], kGold[1], kGold[2]), 1.5f, 1.5f, 8);
    } else if (n == "kouseki") {
      m = add(p.model, solid(3, 6, 3, kRock[0], kRock[1], kRock[2]), 3, 3, 10);
    } else if (n == "r_post") {
      m = add(p.model, solid(1.5f, 10, 1.5f, 0.2f, 0.7f, 0.3f), 1.5f, 1.5f, 12);
    } else if (n == "save_post001") {
      m = add(p.model, solid(1.5f, 10, 1.5f, 0.2f, 0.35f, 0.85f), 1.5f, 1.5f, 12);
    } else {
      m = add(p.model, solid(3, 6, 1, 0.6f, 0.45f, 0.25f), 3, 1, 8);
    }
    MapPart q = part(m, p.x, p.y, p.z, FOBJ_COMMON);
    q.uid = p.uid;
    q.rot[1] = p.rot_y;
    d.parts.push_back(q);
  }
}
