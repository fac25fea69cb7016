// Small shapes of the disc's field images (tools/disc/field_maps.cpp): box
// and plain models, parts placed by position and the follow camera.
#pragma once
#include "tools/lib/map_writer.h"

namespace disc_shapes {
// A box model of one material, standing on y = 0 (y grows downward).
MdlDesc box_model(f32 hx, f32 hy, f32 hz, u32 vtx_format = 3, s16 tex = -1, f32 alpha = 1.0f);
// A plain model of one material of colour rgb with one mesh.
MdlDesc plain_model(const MdlMesh& mesh, f32 r, f32 g, f32 b);
// A box of half sizes hx, h / 2, hz standing on y = 0, of colour rgb.
MdlDesc solid(f32 hx, f32 h, f32 hz, f32 r, f32 g, f32 b);
// A bed, drawn only: a wooden frame 22 long (x) and 12 wide standing on
// y = 0 under a pale blanket, the pillow at its -x end.
MdlDesc bed_model();
// The walls of a solid box of half sizes hx, hz in the model's own space,
// each blocking the way in from outside.
std::vector<_ATB_KAB> box_walls(f32 hx, f32 hz, s16 height);
MapPart part(s32 mdl, f32 x, f32 y, f32 z, s32 flag = 0);
// t02's follow camera over background bg: the eye 70 above the target and
// 90 away in a 35-degree view, looking down onto the floor, kept within 90
// degrees each way of looking north; spare value 3 set, which turns the pad
// control of the trace camera off.
void follow_camera(MapDesc& d, std::array<u8, 4> bg);
// A light key at frame f: pos, direction and diffuse colour given, ambient
// 0.25, no specular, all opaque.
_FLD_LGT_KEY light_key(s32 f, const f32 pos[4], const f32 dir[3], const f32 diffuse[3]);
}  // namespace disc_shapes
