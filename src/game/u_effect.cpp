/*
 * Records 2D rectangles, textured quads, 3D lines and ribbons as GX display lists, and shares
 * textures through a table with user counts. A drawing opens a list, sets its state, sends its
 * vertices and closes the list into a primitive list with a sort key. The textured quads are built
 * from common helpers and differ in blending, depth mode, alpha test and use of the texture's
 * channels. A ribbon takes several calls on one work area: u_Eff_3DLineCalc stores the points and
 * u_Eff_3DLineSetColor the colours, both before u_Eff_3DLineDraw.
 */
#include "game/u_effect.h"
#include <algorithm>
#include "engine/dev.h"
#include "engine/mainloop.h"
#include "engine/vq_pkt.h"
#include "engine/vq_cam.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_prim.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/u_etc.h"

_U_TEX_ENTRY tex_info[kUTexMax];
s32 tex_info_init;
// Entries in use, not users: it changes only when an entry is filled or its last user leaves.
s32 tex_smf;

_U_TEX_ENTRY* _u_tex_cre(_PRIM_LIST* plist, void* addr, u32 size) {
  if (!tex_info_init) {
    for (_U_TEX_ENTRY& e : tex_info) e.smf = 0;
    tex_info_init = 1;
  }
  // The whole table is searched before a free entry is taken, so one image and list pair never
  // holds two entries. The test of smf is needed because a freed entry keeps its old addr and
  // plist.
  for (_U_TEX_ENTRY& e : tex_info)
    if (e.smf && e.plist == plist && e.addr == addr) {
      ++e.smf;
      return &e;
    }
  // The last entry is never handed out: the table keeps at most 127 in use.
  for (int i = 0; i < kUTexMax - 1; ++i) {
    _U_TEX_ENTRY& e = tex_info[i];
    if (e.smf) continue;
    e.smf = 1;
    e.addr = addr;
    e.plist = plist;
    ++tex_smf;
    e.set_time = s32(FrameCount);
    e.tex = PsiCreateTex(addr, size);
    return &e;
  }
  debug_print_add("u_tex: texture table full");
  return nullptr;
}

// Pairs with one successful _u_tex_cre. After two of those for the same pair smf is 2: the first
// delete lowers it to 1 and returns, the second frees the texture. Null and entries already free
// are ignored.
void u_tex_del(_U_TEX_ENTRY* entry) {
  if (!entry || entry->smf <= 0) return;
  if (--entry->smf) return;
  PsiTexFree(entry->tex);
  entry->tex = nullptr;
  --tex_smf;
}

void SquareDraw2D(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, _PRIM_LIST* prim, s32 z) {
  const auto fmt = GXVtxFmt(kPrimVtxFmt);
  const s16 d = s16(std::max(z, 0));
  BeginDisplayList2();
  BeginDisplay2D();
  prim_flat_state(color);
  GXBegin(GX_QUADS, fmt, 4);
  GXPosition3s16(s16(x1), s16(y1), d);
  GXPosition3s16(s16(x2), s16(y1), d);
  GXPosition3s16(s16(x2), s16(y2), d);
  GXPosition3s16(s16(x1), s16(y2), d);
  EndDisplay2D();
  EndDisplayList2(prim, 0);
}

namespace {
constexpr auto kFmt = GXVtxFmt(kPrimVtxFmt);

// The render mode's own copy filter (vertical filter on).
void copy_filter_back() {
  if (Rmode) GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, 1, Rmode->vfilter);
}
// Vertical filter off; anti-aliasing with the render mode's pattern or off.
void copy_filter_off(u8 aa) {
  if (Rmode) GXSetCopyFilter(aa, Rmode->sample_pattern, 0, Rmode->vfilter);
}

// Texture, coordinate generator, the one stage's inputs and the channel fed
// by vertex colours (material colour color) shared by every textured quad.
void quad_texture(void* tex, GXTexFmt format, s32 tw, s32 th, u32 color) {
  // The object can be a local because loading it copies its settings to the graphics registers. It
  // holds only the image's address, so the texels must stay in place until the list has been
  // drawn.
  GXTexObj obj;
  GXInitTexObj(&obj, tex, u16(tw), u16(th), format, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  GXSetNumTexGens(1);
  GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, 0, 125);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanMatColor(GX_COLOR0A0, prim_gx_color(color));
  GXSetCullMode(GX_CULL_NONE);
  prim_textured_vertices();
}

// Colour from the texture, alpha = vertex alpha x texture alpha.
void tev_texture_colour() {
  // The stage works out d + (1 - c) * a + c * b. For colour only d, the texture, is left; for
  // alpha it is texture times vertex, so 128 and 128 give about 64.
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
}

// The texture's red routed into all four channels: alpha = red; colour
// black, or white where red is non-zero (mask).
enum class RedColour { Black, Mask };
void tev_texture_red(RedColour c) {
  GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED);
  GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
  if (c == RedColour::Mask) {
    // The compare gives d + c where a's red is above b's, else d: red 1 already gives white, red 0
    // black. The stage reads no vertex colour in either mode, so the quad's colour argument does
    // not show.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ONE, GX_CC_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_COMP_R8_GT, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  } else {
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  }
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
}
// The stage back on the standard table, and table 1 back to its start-up
// routing (red into colour, alpha kept).
void tev_swap_back() {
  GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
  GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA);
}

// Depth z tested less-or-equal with writes; -1 draws at depth 0 untested.
s16 quad_depth(s32 z) {
  // Besides converting the depth this sets the depth mode, so it has to run inside the open list
  // and before quad_strip starts its vertices. Only -1 is special; another negative value such as
  // -2 is passed on and tested.
  if (z == -1) {
    GXSetZMode(1, GX_ALWAYS, 0);
    return 0;
  }
  GXSetZMode(1, GX_LEQUAL, 1);
  return s16(z);
}

// Added (one, one), or subtracted for blend 0.
void add_or_subtract(s32 blend) {
  // Subtract mode takes the source from what is already drawn and ignores both factors. A black
  // texel changes nothing in either mode.
  GXSetBlendMode(blend == 0 ? GX_BM_SUBTRACT : GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_CLEAR);
}
void alpha_above(u8 ref) { GXSetAlphaCompare(GX_GREATER, ref, GX_AOP_AND, GX_GREATER, ref); }

void quad_strip(s32 x1, s32 y1, s32 x2, s32 y2, s16 depth, u32 color, const _TEX_UV* uv, s32 tw, s32 th) {
  // A texture size of 0 would divide by zero: such a texture has no texels anyway.
  const f32 w = tw > 0 ? f32(tw) : 1.0f, h = th > 0 ? f32(th) : 1.0f;
  const f32 u0 = uv->u0 / w, v0 = uv->v0 / h, u1 = uv->u1 / w, v1 = uv->v1 / h;
  const s16 xs[4] = {s16(x1), s16(x2), s16(x1), s16(x2)}, ys[4] = {s16(y1), s16(y1), s16(y2), s16(y2)};
  const f32 ss[4] = {u0, u1, u0, u1}, ts[4] = {v0, v0, v1, v1};
  GXBegin(GX_TRIANGLESTRIP, kFmt, 4);
  for (int i = 0; i < 4; ++i) {
    GXPosition3s16(xs[i], ys[i], depth);
    GXColor1u32(color);
    GXTexCoord2f32(ss[i], ts[i]);
  }
}

// The list's start: the 2D set-up, the copy filter switched off when asked.
void quad_begin(bool filter_off, u8 aa) {
  BeginDisplayList2();
  BeginDisplay2D();
  if (filter_off) copy_filter_off(aa);
}

// The list's end: the copy filter back, 3D projection, into prim.
void quad_end(_PRIM_LIST* prim, s32 copyf, u32 key) {
  if (copyf) copy_filter_back();
  EndDisplay2D();
  EndDisplayList2(prim, key);
}
}  // namespace

void TexImageDraw(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                  s32 z, u32 color, const _TEX_UV* uv, s32 copyf) {
  // z serves as depth and as sort key. The key is unsigned, so a z of -1 sorts as 4294967295.
  TexImageDrawKey(prim, tex, format, tw, th, x1, y1, x2, y2, z, u32(z), color, uv, copyf);
}

void TexImageDrawKey(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2,
                     s32 y2, s32 z, u32 key, u32 color, const _TEX_UV* uv, s32 copyf) {
  quad_begin(copyf != 0, 1);
  GXSetZMode(1, GX_ALWAYS, 0);
  quad_texture(tex, format, tw, th, color);
  tev_texture_colour();
  quad_strip(x1, y1, x2, y2, s16(z), color, uv, tw, th);
  quad_end(prim, copyf, key);
}

void __TexImageDraw(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2, s32 y2,
                    s32 z, u32 color, const _TEX_UV* uv, s32 copyf, s32 blend) {
  quad_begin(copyf == 1, 0);
  if (blend == 2) {
    if (copyf != 1) FogEnable();
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
  } else {
    add_or_subtract(blend);
  }
  const s16 depth = quad_depth(z);
  quad_texture(tex, format, tw, th, color);
  tev_texture_red(blend == 2 ? RedColour::Black : RedColour::Mask);
  quad_strip(x1, y1, x2, y2, depth, color, uv, tw, th);
  tev_swap_back();
  if (blend == 2) FogDisable();
  quad_end(prim, copyf, gDrawModelZ);
}

void __TexImageDraw2(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2,
                     s32 y2, s32 z, u32 color, const _TEX_UV* uv, s32 copyf) {
  quad_begin(copyf != 0, 0);
  // With factors one and one the alpha does not weight the colour, so a half-transparent texel is
  // added at full strength.
  add_or_subtract(1);
  GXSetZMode(1, GX_ALWAYS, 0);
  quad_texture(tex, format, tw, th, color);
  tev_texture_colour();
  quad_strip(x1, y1, x2, y2, s16(z), color, uv, tw, th);
  quad_end(prim, copyf, gDrawModelZ);
}

void __TexImageDraw4(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2,
                     s32 y2, s32 z, u32 color, const _TEX_UV* uv, s32 copyf) {
  quad_begin(copyf != 0, 0);
  FogEnable();
  // Alpha is the texture's red here, so texels with a red of 64 or less are left out and those
  // from 65 up are drawn black, before fog.
  alpha_above(64);
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
  const s16 depth = quad_depth(z);
  quad_texture(tex, format, tw, th, color);
  tev_texture_red(RedColour::Black);
  quad_strip(x1, y1, x2, y2, depth, color, uv, tw, th);
  tev_swap_back();
  FogDisable();
  quad_end(prim, copyf, gDrawModelZ);
}

void __TexImageDraw5(_PRIM_LIST* prim, void* tex, GXTexFmt format, s32 tw, s32 th, s32 x1, s32 y1, s32 x2,
                     s32 y2, s32 z, u32 color, const _TEX_UV* uv, s32 copyf, s32 blend) {
  quad_begin(copyf == 1, 0);
  // A red of 1 to 20 would be white in the mask but is dropped by this test; only 21 and above
  // reach the blending.
  alpha_above(20);
  add_or_subtract(blend);
  const s16 depth = quad_depth(z);
  quad_texture(tex, format, tw, th, color);
  tev_texture_red(RedColour::Mask);
  quad_strip(x1, y1, x2, y2, depth, color, uv, tw, th);
  tev_swap_back();
  quad_end(prim, copyf, gDrawModelZ);
}

// ---- 3D lines and circles

namespace {
void line_vertex(_LINE_REC* line, f32 x, f32 y, f32 z) {
  GXPosition3f32(x, y, z);
  ++line->set_c;
}
}  // namespace

void LineStart(_LINE_REC* line, s32, s32, s32 vtxc, u32 col) {
  line->set_c = line->draw_c = 0;
  BeginDisplayList2();
  GXLoadPosMtxImm(WorldViewMatrix, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  prim_flat_colour(col);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxAttrFmt(kFmt, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  // The strip is left open: the caller must send exactly vtxc vertices, with no state change in
  // between, and then call EndDisplayList2.
  GXBegin(GX_LINESTRIP, kFmt, u16(vtxc));
}

void CircleDrawXZ(const f32 pos[3], s32 n, u32 col, _PRIM_LIST* prim, s32 mode, s32 type, f32 radius) {
  // Type 0 only: the others wrote packed 2D records nobody provides. The
  // angle step divides by n - 1.
  if (type != 0 || n < 2) return;
  const bool spoke = mode == 5;
  _LINE_REC line;
  LineStart(&line, mode, 0, spoke ? n + 2 : n, col);
  if (spoke) line_vertex(&line, pos[0], pos[1], pos[2]);
  // A full turn is 65536. With n = 5 the step is 16384 and the fifth point, at 65536, closes the
  // circle. Mode 5 with n = 4 has the same step and sends the centre and five points, n + 2 in
  // all.
  const f32 step = 65536.0f / f32(spoke ? n : n - 1);
  const s32 last = spoke ? n : n - 1;
  for (s32 i = 0; i <= last; ++i) {
    const s32 a = f2i_sat(step * f32(i));
    line_vertex(&line, pos[0] + radius * vq_sin(a), pos[1], pos[2] + radius * vq_cos(a));
  }
  EndDisplayList2(prim, 0);
}

void CircleDrawXZ2(const f32 pos[3], s32 n, u32 col, _PRIM_LIST* prim, s32 rot, s32 ang, f32 radius) {
  if (n < 2) return;  // the step divides by n - 1
  _LINE_REC line;
  LineStart(&line, 0, 0, n + 2, col);
  line_vertex(&line, pos[0], pos[1], pos[2]);
  // Dividing by n - 1 puts a point on both ends of the arc. With ang 16384 and n = 5 the step is
  // 4096, and the points run from rot - 8192 to rot + 8192. The unsigned sums below let the angle
  // wrap without signed overflow.
  const f32 step = f32(ang) / f32(n - 1);
  const u32 from = u32(rot) - u32(ang / 2);
  for (s32 i = 0; i < n; ++i) {
    const s32 a = s32(from + u32(f2i_sat(f32(i) * step)));
    // Both signs are the opposite of CircleDrawXZ's: angle 0 points to -z here and to +z there.
    line_vertex(&line, pos[0] - radius * vq_sin(a), pos[1], pos[2] - radius * vq_cos(a));
  }
  line_vertex(&line, pos[0], pos[1], pos[2]);
  EndDisplayList2(prim, 0);
}

// ---- ribbons

s32 u_Eff_3DLineCalc(_LINE3D_WORK* work, const f32 (*v)[4], s32 scl_on, s32 c, f32 size) {
  if (c < 4) return 0;
  // The run: from the first point between the near and far planes to the
  // first one outside them (x and y off the screen do not count).
  constexpr u32 kDepthOut = 16 | 32;
  // pos is filled from 0 while v keeps its own numbering; st is the input index of pos[0]. A
  // rejected point is written to pos[m] too, but is then overwritten or left out of the count.
  s32(*pos)[4] = line3d_pos(work);
  s32 m = 0, st = 0;
  for (s32 i = 0; i < c; ++i) {
    const u32 bits = CalcScreenPos3(pos[m], v[i]);
    if (bits & kDepthOut) {
      if (m) break;
      continue;
    }
    if (!m) st = i;
    ++m;
  }
  if (m < 4) return 0;
  // Width per unit of depth. Without a camera the screen distance of this
  // system is 0, so the ribbon has no area; so has a camera without a near
  // distance (it would divide by zero).
  constexpr f32 kZBufMax = 16777215.0f;
  f32 f = 0.0f;
  // The 16 turns pixels into the 1/16 units of the offsets. At a depth value of kZBufMax the
  // offset comes to size * projection / near_z pixels, before the point's own width scale.
  if (const _CAMERA* cam = CurrentCamera; cam && cam->near_z != 0.0f)
    f = (16.0f / (kZBufMax / CalcCameraProjection(cam->fov))) / cam->near_z;
  // The offsets lie behind room for c positions, not behind the m in use, so u_Eff_3DLineDraw
  // finds them only when its total equals this c.
  s32(*off)[2] = line3d_offsets(work, c);
  for (s32 j = 1; j <= m - 2; ++j) {
    const s32* a = pos[j - 1];
    const s32* b = pos[j + 1];
    // The line from the previous to the next point, turned by 90 degrees: neighbours at (0, 0) and
    // (160, 0) give (0, -160), normalised to (0, -1). The two ends of the run lack a neighbour and
    // so get no offset.
    f32 d[3] = {f32(b[1] - a[1]), f32(a[0] - b[0]), 0.0f};
    _NormalizeXYZ(d, d);
    f32 s = size * f;
    if (scl_on) s *= v[st + j][3];
    s *= f32(pos[j][2]);
    off[j][0] = f2i_sat(d[0] * s);
    off[j][1] = f2i_sat(d[1] * s);
  }
  return m - 2;
}

namespace {
void set_colour(_LINE3D_COL& col, u32 from, u32 to) {
  for (int b = 0; b < 4; ++b) {
    const s32 f = s32((from >> (8 * b)) & 255), t = s32((to >> (8 * b)) & 255);
    // A byte going from 128 to 64 gives start 524288 and change -262144.
    col.start[b] = f * 4096;
    col.change[b] = (t - f) * 4096;
  }
}
void start_colour(_LINE3D_COL& col, s32 c, f32 k) {
  for (int b = 0; b < 4; ++b) {
    // There are c - 1 steps between c points, so c must be at least 2, which u_Eff_3DLineDraw
    // checks. A change of -262144 over 5 points steps by -65536, giving 128, 112, 96, 80, 64.
    col.step[b] = col.change[b] / (c - 1);
    col.cur[b] = col.start[b];
  }
  // The red byte (the most significant) is scaled by k.
  col.cur[3] = f2i_sat(f32(col.cur[3]) * k);
  col.step[3] = f2i_sat(f32(col.step[3]) * k);
}
u32 colour_word(const s32 cur[4]) {
  u32 w = 0;
  for (int b = 3; b >= 0; --b) w = w << 8 | (u32(cur[b] >> 12) & 255);
  return w;
}
}  // namespace

void u_Eff_3DLineSetColor(_LINE3D_WORK* work, u32 col0, u32 col0b, u32 col1, u32 col1b) {
  set_colour(work->spine, col0, col0b);
  set_colour(work->edge, col1, col1b);
}

void u_Eff_3DLineDraw(_LINE3D_WORK* work, s32 total, s32 first, s32 c, f32 k, u32) {
  if (c < 2) return;
  start_colour(work->spine, c, k);
  start_colour(work->edge, c, k);
  s32(*pos)[4] = line3d_pos(work);
  s32(*off)[2] = line3d_offsets(work, total);
  const auto fmt = kFmt;
  static const Mtx kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  BeginDisplayList2();
  BeginDisplay2D();
  // The points are already screen positions, so the matrix must leave them as they are.
  GXLoadPosMtxImm(kIdentity, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  prim_vertex_colour();
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_CLEAR);
  // The ribbon is tested against the depth already there but writes none, so it does not hide what
  // is drawn after it.
  GXSetZMode(1, GX_LEQUAL, 0);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(fmt, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
  GXSetVtxAttrFmt(fmt, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  auto vertex = [&](s32 j, s32 sign, u32 colour) {
    const s32* p = pos[j];
    // Positions and offsets go from 1/16 pixel to whole pixels. Sign 0 gives the middle of the
    // ribbon, -1 and 1 its two edges.
    GXPosition3s16(s16((p[0] >> 4) + sign * (off[j][0] >> 4)), s16((p[1] >> 4) + sign * (off[j][1] >> 4)),
                   s16(p[3]));
    GXColor1u32(colour);
  };
  GXBegin(GX_TRIANGLESTRIP, fmt, u16(6 * (c - 1)));
  u32 spine_a = colour_word(work->spine.cur), edge_a = colour_word(work->edge.cur);
  for (s32 i = 0; i < c - 1; ++i) {
    // Point 0 of the run has no offset, hence the + 1: first 0 and c 4 draw the segments 1-2, 2-3
    // and 3-4.
    const s32 a = first + 1 + i, b = a + 1;
    for (int q = 0; q < 4; ++q) {
      work->spine.cur[q] += work->spine.step[q];
      work->edge.cur[q] += work->edge.step[q];
    }
    const u32 spine_b = colour_word(work->spine.cur), edge_b = colour_word(work->edge.cur);
    vertex(b, -1, edge_b);
    vertex(a, -1, edge_a);
    vertex(b, 0, spine_b);
    vertex(a, 0, spine_a);
    vertex(b, 1, edge_b);
    vertex(a, 1, edge_a);
    spine_a = spine_b;
    edge_a = edge_b;
  }
  EndDisplay2D();
  EndDisplayList2(TransPrim, 0);
}
