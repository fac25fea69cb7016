// Small building blocks of the disc's sample fields: boxes of one colour
// and a part's position track.
#include "tools/lib/map_writer.h"

MdlDesc map_block_model(const std::vector<MapBlock>& blocks, f32 r, f32 g, f32 b) {
  std::vector<MdlMesh> meshes;
  for (const MapBlock& k : blocks) {
    const f32 half[3] = {k.hx, k.h / 2, k.hz};
    MdlMesh m = mdl_box(half, 0);
    const f32 at[3] = {k.x, -k.h / 2, k.z};
    mdl_offset(m, at);
    meshes.push_back(m);
  }
  return mdl_plain("body", std::move(meshes), r, g, b);
}

MapTrack map_part_track(s32 obj, s32 end, const std::vector<MapPartKey>& keys) {
  MapTrack t;
  t.key_size = sizeof(_FLD_PMV_KEY);
  t.end_frame = end;
  t.obj_id = obj;
  t.repeat_num = 1;
  for (const MapPartKey& p : keys) {
    _FLD_PMV_KEY k{};
    k.frame = p.frame;
    for (int i = 0; i < 3; ++i) k.pos[i] = p.pos[i];
    k.scl[0] = k.scl[1] = k.scl[2] = 1.0f;
    t.keys.push_back(map_key(k));
  }
  return t;
}
