// The command stream the GX stand-in records and the renderer runs
// (docs/formats/gx_stream.md). Framing and validation live here, so that
// the recorder's tests and the host renderer read the stream one way.
#pragma once
#include <span>
#include "base/types.h"

namespace gxs {

// Console FIFO opcodes we accept.
inline constexpr u8 kOpNop = 0x00;
inline constexpr u8 kOpCallList = 0x40;      // u32 address, u32 size (big-endian)
inline constexpr u8 kOpInvVtxCache = 0x48;
inline constexpr u8 kOpDrawFirst = 0x80;     // 0x80..0xBF: primitive | vertex format, u16 count
// Our state packet: 0x70, u8 command, u16 payload bytes, payload (big-endian words).
inline constexpr u8 kOpState = 0x70;

// State commands: one per GX call, payload = the call's arguments as
// big-endian 32-bit words (floats by their bits), in the call's order.
enum Cmd : u8 {
  kReset = 1,          // GXInit defaults
  kVtxDescClear, kVtxDesc, kVtxAttrFmt, kArray,
  kProjection,         // type, 16 floats (row-major 4x4)
  kPosMtx, kNrmMtx, kTexMtx,  // id, [type], 12 floats
  kCurrentMtx, kViewport, kScissor, kZScaleOffset,
  kNumTexGens, kTexCoordGen,
  kNumChans, kChanCtrl, kChanAmb, kChanMat, kLight,
  kNumTevStages, kTevOrder, kTevColorIn, kTevAlphaIn, kTevColorOp, kTevAlphaOp,
  kTevColor, kTevColorS10, kTevKColor, kTevKSel, kTevSwapMode, kTevSwapTable,
  kBlendMode, kZMode, kZCompLoc, kAlphaCompare, kCullMode, kFog,
  kColorUpdate, kAlphaUpdate, kDstAlpha, kLineWidth, kPointSize, kPixelFmt, kDither,
  kLoadTexObj, kLoadTlut, kInvalidateTex,
  kCopyClear, kTexCopySrc, kTexCopyDst, kCopyTex, kDispCopySrc, kDispCopyDst, kCopyDisp, kCopyFilter,
  kDrawSync,
  // Kept in the stream for what reads it back; the renderer needs none of them.
  kDispCopyYScale, kDispCopyGamma, kMisc, kClipMode, kNumIndStages, kTevDirect,
  kCmdCount
};

// Vertex layout: the descriptor and the 8 vertex formats.
struct AttrFmt {
  u8 cnt = 0, type = 0, frac = 0;
};
struct VtxState {
  u8 desc[21] = {};        // GXAttrType per attribute
  AttrFmt fmt[8][21] = {};  // per vertex format and attribute
};
// Bytes of one vertex in the stream for format fmt.
u32 vertex_size(const VtxState& vs, u32 fmt);
// Bytes of one array element / direct value of an attribute.
u32 attr_size(u32 attr, const AttrFmt& f);

// What a runner is told. Payload words are already in host order.
struct Visitor {
  virtual ~Visitor() = default;
  virtual void state(u8 cmd, const u32* words, u32 nwords) = 0;
  // A draw: primitive (0x80 ... 0xB8), format, the vertices' bytes.
  virtual void draw(u8 prim, u32 fmt, u32 count, const u8* data, u32 bytes, const VtxState& vs) = 0;
  // Around the commands of each display list called (nested calls nest).
  virtual void enter_list() {}
  virtual void leave_list() {}
  // Around each run (the renderer takes its GL context on the running thread).
  virtual void begin_run() {}
  virtual void end_run() {}
  // Frame-buffer copies the graphics side still holds over [addr, addr +
  // size) are written into game memory (the processor reads them next).
  virtual void read_back(u32, u64) {}
};

// Runs a stream: validates the framing, follows display-list calls, passes
// tokens to the draw-sync handler and everything else to v (may be null).
// A malformed command stops the run at that point with a development line.
// Returns false when it stopped early.
bool run(const u8* data, u32 size, Visitor* v, VtxState& vs);
// The same over the front of a stream still being written: a command that
// the end of the data cuts short is not run and its bytes are not used.
// Returns the bytes used (all of them when the run stopped at an error,
// which is reported as above).
u32 run_complete(const u8* data, u32 size, Visitor* v, VtxState& vs);

// Whether [addr, addr + size) lies inside one region of game memory.
bool mem_ok(u32 addr, u64 size);
// Development line from the graphics side (stderr and the trace).
void dev_line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Counts development lines, for tests.
u32 dev_line_count();

}  // namespace gxs

// Host renderer hook: the visitor that runs streams (null = validate only).
void GXHostSetRenderer(gxs::Visitor* v);
gxs::Visitor* GXHostGetRenderer();
// Before the processor reads bytes a frame-buffer copy wrote: the graphics
// side writes what it still holds there into game memory.
void GXHostReadBack(const void* addr, u32 size);
// The graphics side reached a draw-sync token.
void GXHostTokenReached(u16 token);
// Where the graphics side runs: on the calling thread unless the host gives
// it a thread of its own. Then `to` runs fn(arg) there and returns once it
// is done, and `back`, called there, runs fn(arg) on the thread that waits
// for it: the draw-sync callback is game code and goes back.
struct GXHostThread {
  void (*to)(void (*fn)(void*), void* arg);
  void (*back)(void (*fn)(void*), void* arg);
};
void GXHostSetThread(const GXHostThread* t);  // null: the calling thread
// Resets the recorder's whole state (for tests).
void GXHostResetForTest();
