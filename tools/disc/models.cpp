// Models of the synthetic disc: the fallback character "btl/1031.btl" (its
// model pack as entry 0, carrying the talk motion; motion lists as entries 1
// and 2) and the prop "map/001/001.mdl".
#include "engine/vq_gs_mdl.h"
#include "sdk/gx.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
// An eye picture: white with an iris that closes to a line as `lid` grows.
TplPicture eye_picture(u32 lid) {
  TplPicture p;
  p.w = p.h = 16;
  p.rgba.assign(16 * 16 * 4, 255);
  for (u32 y = 0; y < 16; ++y)
    for (u32 x = 0; x < 16; ++x) {
      u8* q = &p.rgba[(y * 16 + x) * 4];
      const int dx = int(x) - 8, dy = int(y) - 8;
      const bool lidded = y < lid * 3 || y >= 16 - lid * 3;
      if (lidded) q[0] = 220, q[1] = 170, q[2] = 140;
      else if (dx * dx + dy * dy < 20) q[0] = 40, q[1] = 60, q[2] = 160;
    }
  return p;
}

MdlMaterial material(f32 r, f32 g, f32 b, f32 a, s32 flag, s16 tex = -1) {
  MdlMaterial m;
  m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
  m.ambient[0] = r * 0.5f, m.ambient[1] = g * 0.5f, m.ambient[2] = b * 0.5f, m.ambient[3] = a;
  m.flag = flag;
  m.tex_id = tex;
  return m;
}
}  // namespace

namespace {
MdlDesc character_model(bool figure) {
  MdlDesc d;
  d.name = "m031";
  d.materials = {material(0.8f, 0.6f, 0.4f, 1.0f, 0),           // opaque skin
                 material(0.4f, 0.6f, 1.0f, 0.5f, 0),           // translucent cloak
                 material(1.0f, 0.9f, 0.3f, 1.0f, 0x200),       // additive glow
                 material(1.0f, 1.0f, 1.0f, 1.0f, 0, 0)};        // eyes, textured
  std::vector<std::vector<u8>> eyes;
  for (u32 lid = 0; lid < 3; ++lid) eyes.push_back(tpl_build({TplImage{eye_picture(lid), GX_TF_RGB5A3}}));
  d.textures = {{"m031_eye.tpl", tple_build("m031_eye", eyes)}};

  MdlObject root, turn1, turn2, body, head, glow;
  root.name = "root";
  turn1.name = "Frame_turn1";
  turn1.parent = 0;
  turn1.base_matrix = true;
  turn2.name = "Frame_turn2";
  turn2.parent = 1;
  turn2.pos[1] = -50;
  turn2.base_matrix = true;
  body.name = "body";
  body.parent = 0;
  body.skinned = true;
  MdlMesh trunk = mdl_cylinder(25, 0, -100, 8, 12, 0);
  MdlMesh cloak = mdl_cylinder(30, -20, -90, 4, 12, 1);
  if (figure) {
    d.materials[1] = material(0.45f, 0.45f, 0.9f, 1.0f, 0);  // an opaque slate-blue cloak
    mdl_cylinder_caps(trunk, 25, 0, -100, 12);
    mdl_cylinder_caps(cloak, 30, -20, -90, 12);
  }
  mdl_skin_two(trunk, 1, 2, -30, -70);
  mdl_skin_two(cloak, 1, 2, -30, -70);
  body.meshes = {trunk, cloak};
  head.name = "head";
  head.parent = 2;
  head.pos[1] = -70;
  const f32 eye_half[3] = {12, 4, 1};
  const f32 eye_at[3] = {0, -4, -20};
  MdlMesh eye = mdl_box(eye_half, 3);
  mdl_offset(eye, eye_at);
  head.meshes = {mdl_sphere(20, 8, 12, 0), eye};
  glow.name = "glow";
  glow.parent = 0;
  const f32 glow_half[3] = {40, 2, 40};
  if (!figure) glow.meshes = {mdl_box(glow_half, 2)};
  d.objects = {root, turn1, turn2, body, head, glow};

  // Damage morphs on the head: "d.01" flattens its top ring, "d.02" swells
  // its middle ring. "m.01", no damage morph, drops the front of the lower
  // head: the mouth the talk motion opens.
  const MdlMesh& sphere = d.objects[4].meshes[0];
  MdlMorph d1{"d.01", 0, 0, {}}, d2{"d.02", 0, 0, {}}, mouth{"m.01", 0, 0, {}};
  for (u32 i = 0; i < sphere.verts.size(); ++i) {
    const MdlVertex& v = sphere.verts[i];
    MdlMorphVertex mv{4, 0, i, {v.pos[0], v.pos[1], v.pos[2]}, {v.nrm[0], v.nrm[1], v.nrm[2]}};
    if (v.pos[1] < -15) {
      mv.pos[1] = -15;
      d1.verts.push_back(mv);
    } else if (v.pos[1] > -3 && v.pos[1] < 3) {
      mv.pos[0] *= 1.3f, mv.pos[2] *= 1.3f;
      d2.verts.push_back(mv);
    }
    if (v.pos[1] > 10 && v.pos[2] < -5) {
      MdlMorphVertex jaw{4, 0, i, {v.pos[0], v.pos[1] + 8, v.pos[2]}, {v.nrm[0], v.nrm[1], v.nrm[2]}};
      mouth.verts.push_back(jaw);
    }
  }
  d.morphs = {d1, d2, mouth};
  // The model's own motion (entry 2 of its pack).
  d.motion = mot_build(disc_talk_motion());
  return d;
}
}  // namespace

MdlDesc disc_character_model() { return character_model(false); }
MdlDesc disc_figure_model() { return character_model(true); }

MdlDesc disc_prop_model() {
  MdlDesc d;
  d.name = "001";
  d.materials = {material(1.0f, 1.0f, 1.0f, 1.0f, MTL_VTX_COLOR), material(0.5f, 0.5f, 0.5f, 1.0f, 0)};
  MdlObject crate, post;
  crate.name = "crate";
  const f32 half[3] = {50, 50, 50};
  const u8 brown[4] = {150, 100, 50, 255};
  crate.meshes = {mdl_box(half, 0, 2, brown)};
  post.name = "post";
  post.parent = 0;
  post.pos[1] = -50;
  post.meshes = {mdl_cylinder(10, 0, -80, 3, 8, 1)};
  d.objects = {crate, post};
  return d;
}

GH_DISC_STEP(models) {
  disc_write_file(root, "btl/1031.btl",
                  pack_build({{"m031.mdl", mdl_build(disc_character_model())},
                              {"m031.mtn", mot_list_build({mot_build(disc_idle_motion()), mot_build(disc_walk_motion())})},
                              {"m031.evt", mot_list_build({mot_build(disc_walk_motion(true)), mot_build(disc_talk_motion())})}}));
  disc_write_file(root, "map/001/001.mdl", mdl_build(disc_prop_model()));
}
