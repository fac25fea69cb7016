// Writer of ".mdl" model packs from a C++ description: a named object tree,
// meshes (rigid display lists in vertex format 2 or 3, or skinned vertex
// groups with up to 8 weights and base matrices), materials, named morph
// targets with their shared-vertex references computed, the sorted name
// table, the string block, a texture pack and optional motion data.
// Layout: docs/formats/model.md.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct MdlVertex {
  f32 pos[3] = {};
  f32 nrm[3] = {};
  f32 uv[2] = {};
  u8 rgba[4] = {255, 255, 255, 255};  // format 2 only
  f32 weight[8] = {};                 // skinned only, per mtx_id slot
};

struct MdlMesh {
  u16 mtl = 0;
  u32 vtx_format = 3;         // rigid: 2 (colour, f32 texture coordinates) or 3 (s16, 12 fraction bits)
  std::vector<u16> mtx_id;    // skinned when not empty: objects of the weights (at most 8)
  std::vector<MdlVertex> verts;  // a triangle list
};

struct MdlObject {
  std::string name;
  s32 parent = -1;            // index of an earlier object, -1 for the root
  f32 pos[3] = {};
  s32 rot[3] = {};            // 16-bit angles
  f32 scl[3] = {1, 1, 1};
  s32 flag = 0;               // extra object flags (hidden, no translation ...)
  bool base_matrix = false;   // has a skin base matrix (inverse of its pose at writing)
  bool skinned = false;       // its meshes are skinned (drawn under the identity)
  s32 meshset_flag = 0;
  std::vector<MdlMesh> meshes;
};

struct MdlMaterial {
  f32 emission[4] = {0, 0, 0, 0};
  f32 ambient[4] = {1, 1, 1, 1};  // alpha: opacity
  f32 diffuse[4] = {1, 1, 1, 1};
  f32 specular[4] = {0, 0, 0, 0};
  s32 flag = 0;
  s16 tex_id = -1;
  f32 transparency = 0;
};

// A morph vertex: the target position and normal of vertex `vertex` of mesh
// `mesh` of object `object`; every vertex of that mesh sharing its base
// position and normal follows it.
struct MdlMorphVertex {
  u32 object = 0, mesh = 0, vertex = 0;
  f32 pos[3] = {};
  f32 nrm[3] = {};
};

struct MdlMorph {
  std::string name;
  u16 flag = 0;
  f32 weight = 0;
  std::vector<MdlMorphVertex> verts;
};

struct MdlTexture {
  std::string name;
  std::vector<u8> file;  // TPL or "TPLE"; empty = an absent texture
};

struct MdlDesc {
  std::string name;
  s32 header_flag = 0;
  std::vector<MdlObject> objects;
  std::vector<MdlMaterial> materials;
  std::vector<MdlMorph> morphs;
  std::vector<MdlTexture> textures;
  std::vector<u8> motion;
  // Materials' tex_id index a list the field's texture table builds (the
  // model then carries no textures of its own).
  bool field_textures = false;
};

// The chunk stream (entry 0). Throws std::invalid_argument on a description
// the format cannot hold (bad indices, too many weights ...).
std::vector<u8> mdl_build_stream(const MdlDesc& d);
// The whole ".mdl" pack: chunk stream, texture pack, motion data.
std::vector<u8> mdl_build(const MdlDesc& d);

// Procedural meshes (triangle lists, outward normals, front faces wound as
// the renderer expects).
MdlMesh mdl_box(const f32 half[3], u16 mtl, u32 vtx_format = 3, const u8 rgba[4] = nullptr);
// One side of such a box, added to m: the face at sign * half[axis] along
// axis (sign -1 or 1), facing away from the box's centre.
void mdl_box_side(MdlMesh& m, const f32 half[3], int axis, int sign, const u8 rgba[4] = nullptr);
// A ramp standing on y = 0 over x -hx..hx and z -hz..hz, rising (toward -y)
// from 0 at x = -hx to `rise` at x = hx, closed on every side.
MdlMesh mdl_ramp(f32 hx, f32 rise, f32 hz, u16 mtl, u32 vtx_format = 3);
MdlMesh mdl_sphere(f32 radius, u32 rings, u32 segments, u16 mtl, u32 vtx_format = 3);
// A cylinder along y from y0 to y1 in `rings` bands.
MdlMesh mdl_cylinder(f32 radius, f32 y0, f32 y1, u32 rings, u32 segments, u16 mtl, u32 vtx_format = 3);
// Closes a cylinder of mdl_cylinder's making at both ends with flat discs
// facing out along y.
void mdl_cylinder_caps(MdlMesh& m, f32 radius, f32 y0, f32 y1, u32 segments);
// Moves every vertex by d.
void mdl_offset(MdlMesh& m, const f32 d[3]);
// Turns every triangle's winding (clockwise on the screen becomes
// counter-clockwise), keeping its normals; morph vertices follow.
void mdl_reverse_winding(MdlDesc& d);
// A model of one object named `object` holding the meshes and one material
// of colour rgb (diffuse and ambient, opaque).
MdlDesc mdl_plain(const char* object, std::vector<MdlMesh> meshes, f32 r, f32 g, f32 b);
// A figure 100 units tall standing head up along -y from its origin: a
// cylinder body (radius 22, 70 tall) and a round head (radius 16), two
// plain materials whose colours all hold some blue.
MdlDesc mdl_figure();
// Skins a mesh to two objects: weight of the second grows linearly from 0
// at y = y0 to 1 at y = y1.
void mdl_skin_two(MdlMesh& m, u16 first, u16 second, f32 y0, f32 y1);
