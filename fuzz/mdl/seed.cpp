// Writes writer-made seeds of fuzz_mdl into a folder: a prelit field model
// (the root's mesh set with prelit colours, 0x2000; the others to be prelit,
// 0x1000) and a model of plain format-2 meshes, each mesh one group
// {0, draw command, count} of 36-byte vertices.
#include <fstream>
#include <string>
#include "engine/vq_gs_mdl.h"
#include "tools/lib/mdl_writer.h"

namespace {
MdlMaterial material(f32 r, f32 g, f32 b, f32 a, s32 flag) {
  MdlMaterial m;
  m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
  m.ambient[0] = r * 0.5f, m.ambient[1] = g * 0.5f, m.ambient[2] = b * 0.5f, m.ambient[3] = a;
  m.emission[0] = 0.1f;
  m.flag = flag;
  return m;
}

// A floor with prelit colours, a pillar and a lamp to be prelit, and a
// translucent pane: every mesh in format 2 with vertex colours.
MdlDesc prelit_field() {
  MdlDesc d;
  d.name = "fld";
  d.materials = {material(0.8f, 0.8f, 0.7f, 1, MTL_VTX_COLOR), material(0.4f, 0.5f, 0.9f, 1, MTL_VTX_COLOR),
                 material(0.9f, 0.9f, 0.9f, 0.5f, MTL_VTX_COLOR | MTL_NO_FOG)};
  const u8 sand[4] = {200, 180, 120, 255}, grey[4] = {90, 90, 90, 255};
  const f32 floor_half[3] = {100, 2, 100}, pillar_half[3] = {8, 40, 8}, pane_half[3] = {30, 20, 1};
  MdlObject floor;
  floor.name = "floor";
  floor.meshset_flag = MSET_PRELIT;
  floor.meshes = {mdl_box(floor_half, 0, 2, sand)};
  MdlObject pillar;
  pillar.name = "pillar";
  pillar.parent = 0;
  pillar.pos[0] = 40, pillar.pos[1] = -40;
  pillar.meshset_flag = MSET_PRELIGHT;
  pillar.meshes = {mdl_box(pillar_half, 1, 2, grey), mdl_cylinder(6, -40, -60, 2, 6, 0, 2)};
  MdlObject lamp;
  lamp.name = "lamp";
  lamp.parent = 0;
  lamp.pos[1] = -70;
  lamp.rot[1] = 8192;
  lamp.meshset_flag = MSET_PRELIGHT;
  lamp.meshes = {mdl_sphere(10, 4, 6, 1, 2)};
  MdlObject pane;
  pane.name = "pane";
  pane.parent = 0;
  pane.pos[2] = -30;
  pane.meshset_flag = MSET_PRELIGHT;
  pane.meshes = {mdl_box(pane_half, 2, 2)};
  d.objects = {floor, pillar, lamp, pane};
  return d;
}

// Format-2 meshes without any prelighting flag: drawn lit, colours ignored.
MdlDesc format2() {
  MdlDesc d;
  d.name = "f2";
  d.materials = {material(1, 1, 1, 1, MTL_VTX_COLOR), material(0.3f, 0.9f, 0.3f, 1, MTL_VTX_COLOR | 0x200)};
  const u8 red[4] = {220, 40, 40, 255};
  const f32 half[3] = {10, 10, 10};
  MdlObject root;
  root.name = "root";
  root.meshes = {mdl_box(half, 0, 2, red), mdl_sphere(8, 3, 5, 1, 2)};
  MdlObject arm;
  arm.name = "arm";
  arm.parent = 0;
  arm.pos[0] = 20;
  arm.meshes = {mdl_cylinder(3, 0, -30, 3, 5, 0, 2)};
  d.objects = {root, arm};
  return d;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::pair<const char*, MdlDesc> seeds[] = {{"prelit_field.mdl", prelit_field()}, {"format2.mdl", format2()}};
  for (const auto& [name, desc] : seeds) {
    const std::vector<u8> pack = mdl_build(desc);
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
    if (!out) return 1;
  }
  return 0;
}
