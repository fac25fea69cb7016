// Graphics state as the renderer keeps it while it runs a stream (internal
// to src/host/gl_*). Values follow the GX enumerations.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"
#include "sdk/gx_stream.h"
#include "sdk/gx_texfmt.h"

namespace glr {

struct TevStage {
  u8 cin[4] = {15, 15, 15, 8};  // a, b, c, d colour args (default: replace by the texture)
  u8 ain[4] = {7, 7, 7, 4};
  u8 cop = 0, cbias = 0, cscale = 0, cclamp = 1, cout = 0;
  u8 aop = 0, abias = 0, ascale = 0, aclamp = 1, aout = 0;
  u8 coord = 0xff, map = 0xff, chan = 0xff;
  u8 kcsel = 0, kasel = 0, ras_swap = 0, tex_swap = 0;
};

// Channel and texgen records have no padding: the vertex cache compares
// them bytewise (gl_vcache.h).
struct Chan {
  u8 enable = 0, amb_src = 0, mat_src = 1, diff = 0;
  u32 attn = 2;
  u32 mask = 0;
};

struct Light {
  f32 pos[3] = {}, dir[3] = {}, a[3] = {1, 0, 0}, k[3] = {1, 0, 0};
  f32 color[4] = {};
};

struct TexGen {
  u16 func = 1, src = 4;  // 2x4 from texture coordinate 0
  u32 mtx = 60;
};

static_assert(sizeof(Chan) == 12 && sizeof(TexGen) == 8);

struct TexMap {
  u32 image = 0, w = 0, h = 0, fmt = 0, wrap_s = 0, wrap_t = 0, minf = 1, magf = 1, mip = 0, ci = 0, tlut = 0;
  f32 min_lod = 0, max_lod = 0, lod_bias = 0;
};

struct Tlut {
  gxtex::Palette pal;
  u64 hash = 0;
};

struct Array {
  u32 base = 0, stride = 0, size = 0;
};

struct State {
  f32 pos_mtx[10][12] = {};
  f32 nrm_mtx[10][9] = {};
  f32 tex_mtx[10][12] = {};
  u8 tex_mtx_type[10] = {};
  f32 proj[16] = {};
  u32 cur_mtx = 0;
  f32 viewport[6] = {0, 0, 640, 480, 0, 1};
  u32 scissor[4] = {0, 0, 640, 480};
  f32 zscale = 1, zoffset = 0;
  u32 num_texgens = 1;
  TexGen texgen[8];
  u32 num_chans = 0;
  Chan chan[4];
  f32 amb[2][4] = {};
  f32 mat[2][4] = {};
  Light light[8];
  u32 num_stages = 1;
  TevStage tev[16];
  f32 tev_reg[4][4] = {};
  f32 kcolor[4][4] = {};
  u8 swap[4][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
  u8 blend_type = 0, blend_src = 4, blend_dst = 5, logic_op = 3;
  u8 z_enable = 1, z_func = 3, z_update = 1, z_before_tex = 1;
  u8 ac_comp0 = 7, ac_ref0 = 0, ac_op = 0, ac_comp1 = 7, ac_ref1 = 0;
  u8 cull = 2;
  u8 fog_type = 0;
  f32 fog_start = 0, fog_end = 0, fog_near = 0, fog_far = 0;
  f32 fog_color[4] = {};
  u8 color_update = 1, alpha_update = 1, dst_alpha_on = 0, dst_alpha = 0;
  u8 pixel_fmt = 0;  // GXPixelFmt: RGB8_Z24 after GXInit
  u8 line_width = 6, point_size = 6;
  TexMap map[8];
  Tlut tlut[20];
  Array array[21];
  u32 clear_color = 0, clear_z = 0xFFFFFF;
  u32 tex_src[4] = {0, 0, 640, 480};
  u32 tex_dst_w = 640, tex_dst_h = 480, tex_dst_fmt = 6, tex_dst_mip = 0;
  u32 disp_src[4] = {0, 0, 640, 480};
  u32 disp_dst_w = 640, disp_dst_h = 480;
};

void reset(State& s);

// One vertex as the GPU gets it: clip position, both colour channels,
// texture coordinates (s, t, q) and the eye distance for fog.
struct OutVertex {
  f32 pos[4];
  f32 c[2][4];
  f32 tc[8][3];
  f32 ez;
  f32 pad[3];
};
static_assert(sizeof(OutVertex) == 40 * 4);

// Where a draw's vertices lie in normalised device coordinates (x/w, y/w),
// for the screen box the viewport makes of them; not `placed` when some
// vertex has no such place (w near 0 or behind the eye, not finite).
struct NdcExtent {
  bool placed = false;
  bool empty = true;
  f64 lo[2] = {0, 0}, hi[2] = {0, 0};
};
NdcExtent ndc_extent(const std::vector<OutVertex>& v);

// The colour channels (bit 0: channel 0, bit 1: channel 1) whose values
// reach a pixel: a TEV stage in use that takes the rasterised colour from
// the channel as an input, or a texture coordinate generated from it.
u32 channels_read(const State& s);

// Decodes and transforms the vertices of a draw command; false on an
// index outside its array (the draw is then dropped).
bool build_vertices(const State& s, u32 fmt, u32 count, const u8* data, const gxs::VtxState& vs,
                    std::vector<OutVertex>& out);
// Reads a draw's indices as build_vertices does, reporting alike, without
// building anything (for draws that are not rasterised).
bool check_vertices(const State& s, u32 fmt, u32 count, const u8* data, const gxs::VtxState& vs);

// Fragment program key and source for the current TEV set-up.
std::string program_key(const State& s);
std::string fragment_source(const State& s);
const char* vertex_source();

}  // namespace glr
