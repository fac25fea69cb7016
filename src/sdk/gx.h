// GX: the graphics library stand-in. Every call records into the current
// command stream: the open display list (GXBeginDisplayList) or else the CPU
// FIFO. Draw commands and vertex data use the console's FIFO framing (see
// docs/formats/gx_stream.md); state changes use our own command packets in
// the same stream. Nothing is drawn here: the stream is run by the host
// renderer (src/host/gl_*) when a FIFO reaches the graphics side.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

struct GXColor {
  u8 r, g, b, a;
};
// Signed 16-bit channels for GXSetTevColorS10, so a register can be given negative values or
// values above 255, which the bytes of GXColor cannot hold.
struct GXColorS10 {
  s16 r, g, b, a;
};

// Opaque objects keep the console's sizes, so that records holding them
// (texture records, light slots) keep their layout.
struct GXTexObj {
  // A 32-bit address rather than a host pointer, so the record has the same size on a 64-bit host.
  u32 image;       // game-memory address of the texel data
  u16 width, height;
  u8 format, wrap_s, wrap_t, min_filter;
  // tlut holds a palette name in one byte although GXInitTexObjCI takes a u32; names below
  // GX_MAX_TLUT (20) fit.
  u8 mag_filter, mipmap, ci, tlut;
  f32 min_lod, max_lod, lod_bias;
  u32 user;
};
// 4 (image) + 4 (sizes) + 8 (byte fields) + 12 (three floats) + 4 (user) = 32, with no hidden
// padding. A field added or widened must take its room from another.
static_assert(sizeof(GXTexObj) == 32);

struct GXTlutObj {
  u32 lut;      // game-memory address of the entries (big-endian u16 each)
  u8 format;
  // Keeps entries on an even offset (6); together with pad2 it brings the record to 12 bytes.
  u8 pad;
  u16 entries;
  u32 pad2;
};
static_assert(sizeof(GXTlutObj) == 12);

struct GXLightObj {
  f32 pos[3];
  f32 dir[3];   // stored negated, as the lighting unit expects it
  // Coefficients of a quadratic in the cosine of the angle, constant term first; k below is the
  // same in the distance.
  f32 a[3];     // angle attenuation
  f32 k[3];     // distance attenuation
  GXColor color;
  u32 pad[3];
};
static_assert(sizeof(GXLightObj) == 64);

struct GXFifoObj {
  u32 base;    // game-memory or program address of the buffer
  u32 size;
  u32 wptr;    // bytes written
  u32 rptr;    // bytes the graphics side has run
  u32 overflow;
  u32 pad[27];
};
static_assert(sizeof(GXFifoObj) == 128);

// Values are 8 apart because the low three bits of a draw opcode carry the vertex format:
// GX_TRIANGLES with GX_VTXFMT3 is 0x93. The stream reader splits them again with & 0xF8 and & 7,
// and refuses 0x88, the one gap in the range.
enum GXPrimitive : u8 {
  GX_QUADS = 0x80, GX_TRIANGLES = 0x90, GX_TRIANGLESTRIP = 0x98, GX_TRIANGLEFAN = 0xA0,
  GX_LINES = 0xA8, GX_LINESTRIP = 0xB0, GX_POINTS = 0xB8
};
enum GXVtxFmt : u8 { GX_VTXFMT0, GX_VTXFMT1, GX_VTXFMT2, GX_VTXFMT3, GX_VTXFMT4, GX_VTXFMT5,
                     GX_VTXFMT6, GX_VTXFMT7, GX_MAX_VTXFMT };
// The numbers index the descriptor and format tables in the stream reader, and follow the order in
// which a vertex carries its attributes. Matrix indices are 0 to 8, colours 11 and 12, texture
// coordinates 13 to 20. The reader ignores descriptor changes for numbers from 21 up, GX_VA_NULL
// included.
enum GXAttr : u32 {
  GX_VA_PNMTXIDX = 0, GX_VA_TEX0MTXIDX, GX_VA_TEX1MTXIDX, GX_VA_TEX2MTXIDX, GX_VA_TEX3MTXIDX,
  GX_VA_TEX4MTXIDX, GX_VA_TEX5MTXIDX, GX_VA_TEX6MTXIDX, GX_VA_TEX7MTXIDX,
  GX_VA_POS = 9, GX_VA_NRM, GX_VA_CLR0, GX_VA_CLR1,
  GX_VA_TEX0 = 13, GX_VA_TEX1, GX_VA_TEX2, GX_VA_TEX3, GX_VA_TEX4, GX_VA_TEX5, GX_VA_TEX6, GX_VA_TEX7,
  GX_VA_MAX_ATTR = 21, GX_VA_NULL = 0xff
};
// Decides what a vertex carries for an attribute: nothing, the value itself, a one-byte index or a
// two-byte index. The reader keeps just two bits of it.
enum GXAttrType : u8 { GX_NONE = 0, GX_DIRECT, GX_INDEX8, GX_INDEX16 };
// The values overlap, so a count has meaning only together with its attribute: 1 is three
// components for a position, nine for a normal and two for a texture coordinate. For colours the
// byte size comes from the component type alone.
enum GXCompCnt : u8 {
  GX_POS_XY = 0, GX_POS_XYZ = 1, GX_NRM_XYZ = 0, GX_NRM_NBT = 1, GX_CLR_RGB = 0, GX_CLR_RGBA = 1,
  GX_TEX_S = 0, GX_TEX_ST = 1
};
// Two overlapping sets, chosen by attribute: 4 is a four-byte float for a position but the
// three-byte GX_RGBA6 for a colour. Number 5 (GX_RGBA8) is valid for colours only; elsewhere the
// reader gives it a size of 0.
enum GXCompType : u8 {
  GX_U8 = 0, GX_S8, GX_U16, GX_S16, GX_F32,
  GX_RGB565 = 0, GX_RGB8, GX_RGBX8, GX_RGBA4, GX_RGBA6, GX_RGBA8
};

enum GXProjectionType : u8 { GX_PERSPECTIVE = 0, GX_ORTHOGRAPHIC };
// Matrix slots: position/normal matrices 0, 3, ... 27; texture matrices 30 ... 57.
enum : u32 {
  // An id is the number of the matrix's first row, and a 3x4 matrix takes three rows, hence the
  // steps of 3. Ten position matrices fill rows 0 to 29, so GX_TEXMTX0 starts at 30, and
  // GX_IDENTITY (60) lies just past the last texture matrix.
  GX_PNMTX0 = 0, GX_PNMTX1 = 3, GX_PNMTX2 = 6, GX_PNMTX3 = 9, GX_PNMTX4 = 12, GX_PNMTX5 = 15,
  GX_PNMTX6 = 18, GX_PNMTX7 = 21, GX_PNMTX8 = 24, GX_PNMTX9 = 27,
  GX_TEXMTX0 = 30, GX_TEXMTX1 = 33, GX_TEXMTX2 = 36, GX_TEXMTX3 = 39, GX_TEXMTX4 = 42,
  GX_TEXMTX5 = 45, GX_TEXMTX6 = 48, GX_TEXMTX7 = 51, GX_TEXMTX8 = 54, GX_TEXMTX9 = 57,
  GX_IDENTITY = 60
};
enum GXTexMtxType : u8 { GX_MTX3x4 = 0, GX_MTX2x4 };
enum GXTexGenType : u8 { GX_TG_MTX3x4 = 0, GX_TG_MTX2x4, GX_TG_BUMP0, GX_TG_SRTG = 10 };
// Colours start at 19, not straight after GX_TG_TEX7 (11); in GX the numbers between stand for
// already generated coordinates.
enum GXTexGenSrc : u8 {
  GX_TG_POS = 0, GX_TG_NRM, GX_TG_BINRM, GX_TG_TANGENT,
  GX_TG_TEX0, GX_TG_TEX1, GX_TG_TEX2, GX_TG_TEX3, GX_TG_TEX4, GX_TG_TEX5, GX_TG_TEX6, GX_TG_TEX7,
  GX_TG_COLOR0 = 19, GX_TG_COLOR1
};
enum GXTexCoordID : u8 { GX_TEXCOORD0 = 0, GX_TEXCOORD1, GX_TEXCOORD2, GX_TEXCOORD3, GX_TEXCOORD4,
                         GX_TEXCOORD5, GX_TEXCOORD6, GX_TEXCOORD7, GX_TEXCOORD_NULL = 0xff };
enum GXTexMapID : u8 { GX_TEXMAP0 = 0, GX_TEXMAP1, GX_TEXMAP2, GX_TEXMAP3, GX_TEXMAP4, GX_TEXMAP5,
                       GX_TEXMAP6, GX_TEXMAP7, GX_TEXMAP_NULL = 0xff };
enum GXChannelID : u8 {
  GX_COLOR0 = 0, GX_COLOR1, GX_ALPHA0, GX_ALPHA1, GX_COLOR0A0, GX_COLOR1A1, GX_COLOR_ZERO,
  GX_ALPHA_BUMP, GX_ALPHA_BUMPN, GX_COLOR_NULL = 0xff
};
enum GXColorSrc : u8 { GX_SRC_REG = 0, GX_SRC_VTX };
enum GXDiffuseFn : u8 { GX_DF_NONE = 0, GX_DF_SIGN, GX_DF_CLAMP };
enum GXAttnFn : u8 { GX_AF_SPEC = 0, GX_AF_SPOT, GX_AF_NONE };
// One bit per light, so that ids can be ORed into the light_mask of GXSetChanCtrl: lights 0 and 2
// give 1 | 4 = 5.
enum GXLightID : u32 {
  GX_LIGHT0 = 1, GX_LIGHT1 = 2, GX_LIGHT2 = 4, GX_LIGHT3 = 8, GX_LIGHT4 = 16, GX_LIGHT5 = 32,
  GX_LIGHT6 = 64, GX_LIGHT7 = 128, GX_LIGHT_NULL = 0
};
enum GXSpotFn : u8 { GX_SP_OFF = 0, GX_SP_FLAT, GX_SP_COS, GX_SP_COS2, GX_SP_SHARP, GX_SP_RING1, GX_SP_RING2 };
enum GXDistAttnFn : u8 { GX_DA_OFF = 0, GX_DA_GENTLE, GX_DA_MEDIUM, GX_DA_STEEP };

// Only stage 0 has a name; the others, up to 15, are reached by casting a number.
enum GXTevStageID : u8 { GX_TEVSTAGE0 = 0, GX_MAX_TEVSTAGE = 16 };
enum GXTevMode : u8 { GX_MODULATE = 0, GX_DECAL, GX_BLEND, GX_REPLACE, GX_PASSCLR };
// Up to GX_CC_RASA, even numbers take a colour and odd ones the matching alpha. Zero input is 15,
// so a zero-filled argument means GX_CC_CPREV and not "no contribution".
enum GXTevColorArg : u8 {
  GX_CC_CPREV = 0, GX_CC_APREV, GX_CC_C0, GX_CC_A0, GX_CC_C1, GX_CC_A1, GX_CC_C2, GX_CC_A2,
  GX_CC_TEXC, GX_CC_TEXA, GX_CC_RASC, GX_CC_RASA, GX_CC_ONE, GX_CC_HALF, GX_CC_KONST, GX_CC_ZERO
};
// Numbered apart from the colour arguments: 7 is GX_CA_ZERO here but GX_CC_A2 there, so the two
// sets cannot be exchanged.
enum GXTevAlphaArg : u8 {
  GX_CA_APREV = 0, GX_CA_A0, GX_CA_A1, GX_CA_A2, GX_CA_TEXA, GX_CA_RASA, GX_CA_KONST, GX_CA_ZERO
};
// Comparisons have bit 3 set, and their low bit chooses between greater-than (0) and equal (1).
// The last pair, 14 and 15, has two names: RGB8 for the colour combiner and A8 for the alpha
// combiner.
enum GXTevOp : u8 {
  GX_TEV_ADD = 0, GX_TEV_SUB = 1,
  GX_TEV_COMP_R8_GT = 8, GX_TEV_COMP_R8_EQ, GX_TEV_COMP_GR16_GT, GX_TEV_COMP_GR16_EQ,
  GX_TEV_COMP_BGR24_GT, GX_TEV_COMP_BGR24_EQ, GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_RGB8_EQ,
  GX_TEV_COMP_A8_GT = GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_A8_EQ = GX_TEV_COMP_RGB8_EQ
};
enum GXTevBias : u8 { GX_TB_ZERO = 0, GX_TB_ADDHALF, GX_TB_SUBHALF };
enum GXTevScale : u8 { GX_CS_SCALE_1 = 0, GX_CS_SCALE_2, GX_CS_SCALE_4, GX_CS_DIVIDE_2 };
// GX_TEVPREV takes 0, so GX_TEVREG0 is 1; the constant colours below do start at 0.
enum GXTevRegID : u8 { GX_TEVPREV = 0, GX_TEVREG0, GX_TEVREG1, GX_TEVREG2 };
enum GXTevKColorID : u8 { GX_KCOLOR0 = 0, GX_KCOLOR1, GX_KCOLOR2, GX_KCOLOR3 };
// Konstant selectors: 0x00-0x07 fixed fractions 8/8 ... 1/8; 0x0C-0x0F K0-K3
// colour; 0x10-0x1F single channels (K0_R, K1_R, ... K3_A).
enum GXTevKColorSel : u8 {
  GX_TEV_KCSEL_1 = 0, GX_TEV_KCSEL_7_8, GX_TEV_KCSEL_3_4, GX_TEV_KCSEL_5_8, GX_TEV_KCSEL_1_2,
  GX_TEV_KCSEL_3_8, GX_TEV_KCSEL_1_4, GX_TEV_KCSEL_1_8,
  GX_TEV_KCSEL_K0 = 0x0C, GX_TEV_KCSEL_K1, GX_TEV_KCSEL_K2, GX_TEV_KCSEL_K3,
  // The number is 0x10 + 4 * channel + constant, with channels in the order R, G, B, A:
  // GX_TEV_KCSEL_K2_B is 0x10 + 8 + 2 = 0x1A.
  GX_TEV_KCSEL_K0_R = 0x10, GX_TEV_KCSEL_K1_R, GX_TEV_KCSEL_K2_R, GX_TEV_KCSEL_K3_R,
  GX_TEV_KCSEL_K0_G, GX_TEV_KCSEL_K1_G, GX_TEV_KCSEL_K2_G, GX_TEV_KCSEL_K3_G,
  GX_TEV_KCSEL_K0_B, GX_TEV_KCSEL_K1_B, GX_TEV_KCSEL_K2_B, GX_TEV_KCSEL_K3_B,
  GX_TEV_KCSEL_K0_A, GX_TEV_KCSEL_K1_A, GX_TEV_KCSEL_K2_A, GX_TEV_KCSEL_K3_A
};
// Same numbers as the colour selectors, but without 0x0C to 0x0F, since an alpha input needs one
// channel and not a whole colour.
enum GXTevKAlphaSel : u8 {
  GX_TEV_KASEL_1 = 0, GX_TEV_KASEL_7_8, GX_TEV_KASEL_3_4, GX_TEV_KASEL_5_8, GX_TEV_KASEL_1_2,
  GX_TEV_KASEL_3_8, GX_TEV_KASEL_1_4, GX_TEV_KASEL_1_8,
  GX_TEV_KASEL_K0_R = 0x10, GX_TEV_KASEL_K1_R, GX_TEV_KASEL_K2_R, GX_TEV_KASEL_K3_R,
  GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K1_G, GX_TEV_KASEL_K2_G, GX_TEV_KASEL_K3_G,
  GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K1_B, GX_TEV_KASEL_K2_B, GX_TEV_KASEL_K3_B,
  GX_TEV_KASEL_K0_A, GX_TEV_KASEL_K1_A, GX_TEV_KASEL_K2_A, GX_TEV_KASEL_K3_A
};
enum GXTevSwapSel : u8 { GX_TEV_SWAP0 = 0, GX_TEV_SWAP1, GX_TEV_SWAP2, GX_TEV_SWAP3 };
enum GXTevColorChan : u8 { GX_CH_RED = 0, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA };

enum GXBlendMode : u8 { GX_BM_NONE = 0, GX_BM_BLEND, GX_BM_LOGIC, GX_BM_SUBTRACT };
// The colour factors share numbers because the side decides their meaning: 2 is the destination
// colour when used as source factor and the source colour when used as destination factor.
enum GXBlendFactor : u8 {
  GX_BL_ZERO = 0, GX_BL_ONE, GX_BL_SRCCLR, GX_BL_INVSRCCLR, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA,
  GX_BL_DSTALPHA, GX_BL_INVDSTALPHA, GX_BL_DSTCLR = GX_BL_SRCCLR, GX_BL_INVDSTCLR = GX_BL_INVSRCCLR
};
enum GXLogicOp : u8 {
  GX_LO_CLEAR = 0, GX_LO_AND, GX_LO_REVAND, GX_LO_COPY, GX_LO_INVAND, GX_LO_NOOP, GX_LO_XOR, GX_LO_OR,
  GX_LO_NOR, GX_LO_EQUIV, GX_LO_INV, GX_LO_REVOR, GX_LO_INVCOPY, GX_LO_INVOR, GX_LO_NAND, GX_LO_SET
};
// A bit set of accepted outcomes: 1 less, 2 equal, 4 greater. So GX_LEQUAL is 1 | 2 = 3 and
// GX_NEQUAL is 1 | 4 = 5.
enum GXCompare : u8 { GX_NEVER = 0, GX_LESS, GX_EQUAL, GX_LEQUAL, GX_GREATER, GX_NEQUAL, GX_GEQUAL, GX_ALWAYS };
enum GXAlphaOp : u8 { GX_AOP_AND = 0, GX_AOP_OR, GX_AOP_XOR, GX_AOP_XNOR };
enum GXCullMode : u8 { GX_CULL_NONE = 0, GX_CULL_FRONT, GX_CULL_BACK, GX_CULL_ALL };
// An orthographic type is its perspective counterpart plus 8, for example GX_FOG_PERSP_EXP2 (5)
// and GX_FOG_ORTHO_EXP2 (13).
enum GXFogType : u8 {
  GX_FOG_NONE = 0, GX_FOG_PERSP_LIN = 2, GX_FOG_PERSP_EXP = 4, GX_FOG_PERSP_EXP2 = 5,
  GX_FOG_PERSP_REVEXP = 6, GX_FOG_PERSP_REVEXP2 = 7,
  GX_FOG_ORTHO_LIN = 10, GX_FOG_ORTHO_EXP = 12, GX_FOG_ORTHO_EXP2 = 13,
  GX_FOG_ORTHO_REVEXP = 14, GX_FOG_ORTHO_REVEXP2 = 15,
  GX_FOG_LIN = GX_FOG_PERSP_LIN
};
enum GXPixelFmt : u8 { GX_PF_RGB8_Z24 = 0, GX_PF_RGBA6_Z24, GX_PF_RGB565_Z16, GX_PF_Z24 };

// Texture formats: the numbers stored in texture files.
enum GXTexFmt : u8 {
  GX_TF_I4 = 0x0, GX_TF_I8 = 0x1, GX_TF_IA4 = 0x2, GX_TF_IA8 = 0x3, GX_TF_RGB565 = 0x4,
  GX_TF_RGB5A3 = 0x5, GX_TF_RGBA8 = 0x6, GX_TF_CMPR = 0xE,
  // frame-buffer copy formats (GXSetTexCopyDst)
  GX_CTF_R4 = 0x20, GX_CTF_RA4 = 0x22, GX_CTF_RA8 = 0x23, GX_CTF_A8 = 0x27, GX_CTF_R8 = 0x28,
  GX_CTF_G8 = 0x29, GX_CTF_B8 = 0x2A, GX_CTF_RG8 = 0x2B, GX_CTF_GB8 = 0x2C,
  // A depth format is 0x10 plus the ordinary format with the same texel size: GX_TF_Z16 (0x13)
  // goes with GX_TF_IA8 (0x3).
  GX_TF_Z8 = 0x11, GX_TF_Z16 = 0x13, GX_TF_Z24X8 = 0x16, GX_TF_A8 = GX_CTF_A8
};
// These numbers do not collide with GXTexFmt, so one format byte can hold either kind.
enum GXCITexFmt : u8 { GX_TF_C4 = 0x8, GX_TF_C8 = 0x9, GX_TF_C14X2 = 0xA };
enum GXTlutFmt : u8 { GX_TL_IA8 = 0, GX_TL_RGB565, GX_TL_RGB5A3 };
enum GXTlut : u8 { GX_TLUT0 = 0, GX_TLUT1, GX_TLUT2, GX_TLUT3, GX_TLUT4, GX_TLUT5, GX_TLUT6, GX_TLUT7,
                   GX_TLUT8, GX_TLUT9, GX_TLUT10, GX_TLUT11, GX_TLUT12, GX_TLUT13, GX_TLUT14, GX_TLUT15,
                   GX_MAX_TLUT = 20 };
enum GXTexWrapMode : u8 { GX_CLAMP = 0, GX_REPEAT, GX_MIRROR };
// The mipmap filters apply to minification; magnification takes GX_NEAR or GX_LINEAR.
enum GXTexFilter : u8 { GX_NEAR = 0, GX_LINEAR, GX_NEAR_MIP_NEAR, GX_LIN_MIP_NEAR, GX_NEAR_MIP_LIN, GX_LIN_MIP_LIN };

// Start-up: default state, one FIFO over [base, base+size) used by both the
// processor and the graphics side. Returns that FIFO.
GXFifoObj* GXInit(void* base, u32 size);
void GXInitFifoBase(GXFifoObj* fifo, void* base, u32 size);
void GXSetCPUFifo(GXFifoObj* fifo);
// Hands a FIFO to the graphics side; it runs what it holds.
void GXSetGPFifo(GXFifoObj* fifo);
GXFifoObj* GXGetCPUFifo();
GXFifoObj* GXGetGPFifo();
void GXFlush();
// Runs everything recorded so far and returns when it has been drawn.
void GXDrawDone();
using GXDrawSyncCallback = void (*)(u16 token);
GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback cb);
// The token travels in the stream, so it is reported when the reader gets to it, after the
// commands recorded ahead of it, and not at the time of this call.
void GXSetDrawSync(u16 token);
// Kept for the caller to take back; this stand-in sets no break points and
// raises no draw-done interrupt, so neither is ever called.
using GXBreakPtCallback = void (*)();
using GXDrawDoneCallback = void (*)();
GXBreakPtCallback GXSetBreakPtCallback(GXBreakPtCallback cb);
GXDrawDoneCallback GXSetDrawDoneCallback(GXDrawDoneCallback cb);
u16 GXReadDrawSync();

// Redirects recording into the caller's buffer until GXEndDisplayList, so the two calls must be
// paired.
void GXBeginDisplayList(void* list, u32 size);
// Size of the list padded to 32 bytes, or 0 when it did not fit.
u32 GXEndDisplayList();
// The stream holds just the address and length; the reader fetches the bytes when it runs the
// call. The list must therefore stay in place and unchanged until then. Lists may nest up to eight
// deep, and a length of 0 is skipped.
void GXCallDisplayList(const void* list, u32 nbytes);
void GXInvalidateVtxCache();
void GXInvalidateTexAll();

// Call this before describing a new layout: an attribute left over from the previous one would
// still count towards the vertex size. The attribute formats are kept.
void GXClearVtxDesc();
void GXSetVtxDesc(GXAttr attr, GXAttrType type);
// Each of the eight formats has its own entry per attribute, whereas the descriptors are shared by
// all formats. frac is the number of fraction bits of an integer type: with 8, the s16 value 256
// means 1.0.
void GXSetVtxAttrFmt(GXVtxFmt fmt, GXAttr attr, GXCompCnt cnt, GXCompType type, u8 frac);
// Indexed attributes read base + index * stride. size (bytes, 0 = unknown) bounds the reads.
void GXSetArray(GXAttr attr, const void* base, u8 stride, u32 size = 0);

// Must be followed by exactly nverts vertices laid out as the descriptors say, with no state call
// between. The reader derives the length from them: four vertices of float XYZ, RGBA8 and float ST
// take 4 * (12 + 4 + 8) = 96 bytes. With fewer, it would take the next commands for vertex data.
void GXBegin(GXPrimitive prim, GXVtxFmt fmt, u16 nverts);
// Has nothing to record, because the count given to GXBegin already fixes where the vertex data
// ends.
inline void GXEnd() {}
// The raw writes carry no tag for attribute or width; their order and sizes must match the current
// descriptors and format.
void GXWrite8(u8 v);
void GXWrite16(u16 v);
void GXWrite32(u32 v);
void GXWriteF32(f32 v);
// Attributes of two or three values go out as one write.
void GXPosition3f32(f32 x, f32 y, f32 z);
// Needs a GX_POS_XY format: it supplies 8 bytes where GX_POS_XYZ expects 12.
void GXPosition2f32(f32 x, f32 y);
void GXPosition3s16(s16 x, s16 y, s16 z);
void GXPosition2s16(s16 x, s16 y);
// The 1x8 forms need the attribute set to GX_INDEX8 and the 1x16 form needs GX_INDEX16.
inline void GXPosition1x8(u8 i) { GXWrite8(i); }
inline void GXPosition1x16(u16 i) { GXWrite16(i); }
void GXNormal3f32(f32 x, f32 y, f32 z);
inline void GXNormal1x8(u8 i) { GXWrite8(i); }
inline void GXColor4u8(u8 r, u8 g, u8 b, u8 a) { GXWrite8(r); GXWrite8(g); GXWrite8(b); GXWrite8(a); }
inline void GXColor1u32(u32 rgba) { GXWrite32(rgba); }
inline void GXColor1x8(u8 i) { GXWrite8(i); }
void GXTexCoord2f32(f32 s, f32 t);
void GXTexCoord2s16(s16 s, s16 t);
inline void GXTexCoord2u8(u8 s, u8 t) { GXWrite8(s); GXWrite8(t); }
inline void GXTexCoord1x8(u8 i) { GXWrite8(i); }
// Takes the row number of the slot, so GX_PNMTX2 is written as 6, not 2. Matrix indices come
// before the position in a vertex.
inline void GXMatrixIndex1x8(u8 i) { GXWrite8(i); }

void GXSetProjection(const Mtx44 m, GXProjectionType type);
// p[0] is the projection type and the other six are the matrix terms that vary, so a projection
// read with GXGetProjectionv can be put back here.
void GXSetProjectionv(const f32 p[7]);
void GXGetProjectionv(f32 p[7]);
void GXLoadPosMtxImm(const Mtx m, u32 id);
// Uses the same ids as the position matrices, so one matrix index selects both; load the pair
// under one id.
void GXLoadNrmMtxImm(const Mtx m, u32 id);
void GXLoadTexMtxImm(const Mtx m, u32 id, GXTexMtxType type);
// Chooses the position and normal matrix for vertices that carry no matrix index of their own.
void GXSetCurrentMtx(u32 id);
void GXSetViewport(f32 left, f32 top, f32 wd, f32 ht, f32 nearz, f32 farz);
void GXGetViewportv(f32 vp[6]);
void GXSetScissor(u32 left, u32 top, u32 wd, u32 ht);
void GXSetZScaleOffset(f32 scale, f32 offset);

void GXSetNumTexGens(u8 n);
void GXSetTexCoordGen2(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx, u8 normalize,
                       u32 postmtx);
inline void GXSetTexCoordGen(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx) {
  // Normalising stays off and postmtx is fixed at 125; callers that need another value for either
  // must use GXSetTexCoordGen2.
  GXSetTexCoordGen2(dst, func, src, mtx, 0, 125);
}

void GXSetNumChans(u8 n);
void GXSetChanCtrl(GXChannelID chan, u8 enable, GXColorSrc amb_src, GXColorSrc mat_src, u32 light_mask,
                   GXDiffuseFn diff_fn, GXAttnFn attn_fn);
void GXSetChanAmbColor(GXChannelID chan, GXColor c);
void GXSetChanMatColor(GXChannelID chan, GXColor c);
// The GXInitLight calls only fill the caller's object. The light changes when GXLoadLightObjImm is
// called, so a later edit needs another load.
void GXInitLightPos(GXLightObj* lt, f32 x, f32 y, f32 z);
void GXInitLightDir(GXLightObj* lt, f32 nx, f32 ny, f32 nz);
void GXInitLightColor(GXLightObj* lt, GXColor c);
void GXInitLightAttn(GXLightObj* lt, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2);
void GXInitLightAttnA(GXLightObj* lt, f32 a0, f32 a1, f32 a2);
void GXInitLightAttnK(GXLightObj* lt, f32 k0, f32 k1, f32 k2);
// Works out the three angle coefficients from the cutoff, so it and GXInitLightAttnA replace each
// other's result; GXInitLightDistAttn and GXInitLightAttnK do the same for distance.
void GXInitLightSpot(GXLightObj* lt, f32 cutoff, GXSpotFn fn);
void GXInitLightDistAttn(GXLightObj* lt, f32 ref_dist, f32 ref_bright, GXDistAttnFn fn);
void GXLoadLightObjImm(const GXLightObj* lt, GXLightID light);

void GXSetNumTevStages(u8 n);
// Shorthand that sets the stage's colour and alpha inputs and operations together, so finer
// settings for that stage must come after it.
void GXSetTevOp(GXTevStageID stage, GXTevMode mode);
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID color);
// The stage blends a towards b by c and then adds the result to d, or subtracts it, as
// GXSetTevColorOp chooses.
void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d);
void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d);
void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, u8 clamp, GXTevRegID out);
void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, u8 clamp, GXTevRegID out);
void GXSetTevColor(GXTevRegID id, GXColor c);
void GXSetTevColorS10(GXTevRegID id, GXColorS10 c);
void GXSetTevKColor(GXTevKColorID id, GXColor c);
// Matters only for a stage that has GX_CC_KONST among its colour inputs.
void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel sel);
void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel sel);
void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel ras_sel, GXTevSwapSel tex_sel);
void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan r, GXTevColorChan g, GXTevColorChan b,
                           GXTevColorChan a);

// The factors count only for GX_BM_BLEND and op only for GX_BM_LOGIC.
void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op);
void GXSetZMode(u8 enable, GXCompare func, u8 update);
void GXSetZCompLoc(u8 before_tex);
// Joins two tests with op: GX_GEQUAL 128, GX_AOP_AND, GX_ALWAYS 0 keeps pixels with alpha 128 and
// up.
void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1);
void GXSetCullMode(GXCullMode mode);
void GXSetFog(GXFogType type, f32 startz, f32 endz, f32 nearz, f32 farz, GXColor color);
void GXSetColorUpdate(u8 enable);
void GXSetAlphaUpdate(u8 enable);
void GXSetDstAlpha(u8 enable, u8 alpha);
// Width is in sixths of a pixel, so 12 gives a line two pixels wide.
void GXSetLineWidth(u8 width, u8 tex_offsets);
void GXSetPointSize(u8 size, u8 tex_offsets);
void GXSetPixelFmt(GXPixelFmt pix, u8 zfmt);
void GXSetDither(u8 enable);

void GXInitTexObj(GXTexObj* obj, const void* image, u16 w, u16 h, GXTexFmt fmt, GXTexWrapMode ws,
                  GXTexWrapMode wt, u8 mipmap);
// tlut_name is the slot the palette is loaded into with GXLoadTlut, not an address.
void GXInitTexObjCI(GXTexObj* obj, const void* image, u16 w, u16 h, GXCITexFmt fmt, GXTexWrapMode ws,
                    GXTexWrapMode wt, u8 mipmap, u32 tlut_name);
void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter min, GXTexFilter mag, f32 min_lod, f32 max_lod, f32 lod_bias,
                     u8 bias_clamp, u8 edge_lod, u8 max_aniso);
void GXInitTexObjFilter(GXTexObj* obj, GXTexFilter min, GXTexFilter mag);
void GXInitTexObjData(GXTexObj* obj, const void* image);
void* GXGetTexObjData(const GXTexObj* obj);
u16 GXGetTexObjWidth(const GXTexObj* obj);
u16 GXGetTexObjHeight(const GXTexObj* obj);
u32 GXGetTexObjFmt(const GXTexObj* obj);
void GXLoadTexObj(const GXTexObj* obj, GXTexMapID map);
void GXInitTlutObj(GXTlutObj* obj, const void* lut, GXTlutFmt fmt, u16 entries);
void GXLoadTlut(const GXTlutObj* obj, u32 tlut_name);
// Bytes of a texture of that size and format (tiled), with mip levels up to max_lod.
u64 GXGetTexBufferSize(u16 w, u16 h, u32 fmt, u8 mipmap, u8 max_lod);

void GXSetCopyClear(GXColor color, u32 z);
void GXSetTexCopySrc(u16 left, u16 top, u16 wd, u16 ht);
void GXSetTexCopyDst(u16 wd, u16 ht, u32 fmt, u8 mipmap);
// Uses the source rectangle and destination format set before it, so GXSetTexCopySrc and
// GXSetTexCopyDst come first.
void GXCopyTex(void* dest, u8 clear);
void GXSetDispCopySrc(u16 left, u16 top, u16 wd, u16 ht);
void GXSetDispCopyDst(u16 wd, u16 ht);
void GXCopyDisp(void* dest, u8 clear);
// Display-copy settings the renderer does not model (docs/graphics.md);
// recorded all the same. GXSetDispCopyYScale returns the display lines.
f32 GXGetYScaleFactor(u16 efb_height, u16 xfb_height);
u32 GXSetDispCopyYScale(f32 scale);
enum GXGamma : u8 { GX_GM_1_0 = 0, GX_GM_1_7, GX_GM_2_2 };
void GXSetDispCopyGamma(GXGamma gamma);
enum GXMiscToken : u32 { GX_MT_NULL = 0, GX_MT_XF_FLUSH = 1, GX_MT_DL_SAVE_CONTEXT = 2 };
void GXSetMisc(GXMiscToken token, u32 value);
enum GXClipMode : u8 { GX_CLIP_ENABLE = 0, GX_CLIP_DISABLE = 1 };
void GXSetClipMode(GXClipMode mode);
void GXSetNumIndStages(u8 n);
void GXSetTevDirect(GXTevStageID stage);
// The array bounds are not checked by the compiler, as both parameters are plain pointers: callers
// must supply 12 pairs and 7 weights.
void GXSetCopyFilter(u8 aa, const u8 sample_pattern[12][2], u8 vf, const u8 vfilter[7]);
