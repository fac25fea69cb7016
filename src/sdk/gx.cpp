// The GX recorder: writes every call into the open display list or the CPU
// FIFO. FIFOs run when they reach the graphics side (GXSetGPFifo, or at
// GXFlush / GXDrawDone / GXSetDrawSync while one FIFO serves both sides),
// and a full one runs its whole commands early to take more.
#include "sdk/gx.h"
#include "sdk/gx_record.h"
#include <bit>
#include <span>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include "base/byte_order.h"
#include "sdk/gx_stream.h"

namespace {
// Turns graphics calls into a big-endian byte stream and hands that stream to a renderer. State
// calls become packets through state_packet, while vertices and list calls write their own bytes.
// All of it lands in g_list while g_in_list is set, otherwise in the CPU FIFO through put. The
// FIFO's bytes later go through gxs::run to g_renderer, on the host's graphics thread if one is
// set. Until GXInit or GXSetCPUFifo names a FIFO, writes outside a list are dropped, and
// GXBeginDisplayList must be paired with GXEndDisplayList before writes reach the FIFO again.
struct Sink {
  u8* base = nullptr;
  u32 cap = 0;
  u32 pos = 0;
  // Stays set once a write did not fit, so later, smaller writes cannot land after a gap. The
  // whole list is then reported as 0 bytes.
  bool overflow = false;
};

GXFifoObj g_default_fifo;
GXFifoObj* g_cpu_fifo;
GXFifoObj* g_gp_fifo;
// Decides where every write goes: g_list when true, g_cpu_fifo when false.
bool g_in_list;
Sink g_list;
gxs::Visitor* g_renderer;
gxs::VtxState g_gp_vtx;  // vertex layout as the graphics side last saw it
GXDrawSyncCallback g_sync_cb;
GXBreakPtCallback g_break_cb;
u16 g_disp_src_h = 480;  // display-copy source height, for the copy's line count
GXDrawDoneCallback g_done_cb;
u16 g_last_token;
// Left, top, width, height, near and far as last given to GXSetViewport. Kept here because the
// stream is write-only for the caller and GXGetViewportv needs an answer at once.
f32 g_viewport[6] = {0, 0, 640, 480, 0, 1};
// The projection type followed by six matrix elements, in the layout GXSetProjectionv takes back.
f32 g_projection[7] = {0, 1, 0, 1, 0, -1, 0};

// Declared ahead because put needs it, while its body needs the graphics-side helpers further
// down.
void drain(GXFifoObj* f);

// Appends n bytes whole or not at all. Room is tested as capacity minus position, which cannot
// wrap since the position never passes the capacity; position plus n could wrap for a huge n.
void put(const u8* p, u32 n) {
  if (g_in_list) {
    if (g_list.overflow || g_list.cap - g_list.pos < n) {
      g_list.overflow = true;
      return;
    }
    std::memcpy(g_list.base + g_list.pos, p, n);
    g_list.pos += n;
    return;
  }
  GXFifoObj* f = g_cpu_fifo;
  if (!f || f->overflow) return;  // nothing more until the FIFO is reset
  // The first test tries to make room by running what is held; the second finds out whether that
  // was enough. It is not when n, together with an unfinished command kept at the front, exceeds
  // the whole FIFO.
  if (f->size - f->wptr < n) drain(f);
  if (f->size - f->wptr < n) {
    gxs::dev_line("FIFO 0x%08x full (%u bytes)", f->base, f->size);
    f->overflow = 1;
    return;
  }
  std::memcpy(from_addr32<u8>(f->base) + f->wptr, p, n);
  f->wptr += n;
}

// The vertex writes: a fixed size copies as one store while the open list
// has room.
template <u32 N>
inline void put_n(const u8* p) {
  // On a miss nothing has been written yet, so put can take the same bytes and either use the FIFO
  // or flag the overflow.
  if (g_in_list && !g_list.overflow && g_list.cap - g_list.pos >= N) {
    std::memcpy(g_list.base + g_list.pos, p, N);
    g_list.pos += N;
    return;
  }
  put(p, N);
}

// A state packet is written straight into the open list when it has room,
// else built aside and put (FIFO, or a list that overflows).
template <class Words>
void state_packet(gxs::Cmd cmd, const Words& words, u32 n) {
  // A packet is a 4-byte header (opcode, command, payload length in bytes) and then n words. Four
  // words, as for GXSetTevOrder, make 20 bytes with 16 in the length field.
  const u32 bytes = 4 + 4 * n;
  // Holds at most 64 words, so no caller may pass more; the largest here is the projection with
  // 17.
  u8 buf[4 + 4 * 64];
  const bool direct = g_in_list && !g_list.overflow && g_list.cap - g_list.pos >= bytes;
  u8* p = direct ? g_list.base + g_list.pos : buf;
  p[0] = gxs::kOpState;
  p[1] = cmd;
  store_be16(p + 2, u16(n * 4));
  u32 i = 4;
  for (u32 w : words) {
    store_be32(p + i, w);
    i += 4;
  }
  // The position moves only after the packet is complete. The buffered path leaves that to put,
  // which advances whichever target it writes.
  if (direct) g_list.pos += bytes;
  else put(buf, bytes);
}
void state(gxs::Cmd cmd, std::initializer_list<u32> words) { state_packet(cmd, words, u32(words.size())); }
void state_v(gxs::Cmd cmd, const u32* w, u32 n) { state_packet(cmd, std::span<const u32>(w, n), n); }
// Floats travel as their bit pattern, not converted to an integer: 1.0f becomes 0x3F800000.
u32 fb(f32 f) { return std::bit_cast<u32>(f); }
// Packs red into the top byte and alpha into the lowest: (0x11, 0x22, 0x33, 0x44) gives
// 0x11223344.
u32 col(GXColor c) { return u32(c.r) << 24 | u32(c.g) << 16 | u32(c.b) << 8 | c.a; }

const GXHostThread* g_thread;

// Runs f where the graphics side runs (and waits for it).
template <class F>
void on_graphics_side(F&& f) {
  if (!g_thread) return f();
  // f is passed by address and lives in this call's frame, as do the locals that callers capture
  // by reference, so the call must not return before f has run.
  g_thread->to([](void* p) { (*static_cast<F*>(p))(); }, &f);
}

// Runs what the FIFO holds since its last run.
void run_fifo(GXFifoObj* f) {
  // An empty or null FIFO returns before anything is touched, so its overflow flag also stays as
  // it was.
  if (!f || f->wptr <= f->rptr) return;
  on_graphics_side([f] { gxs::run(from_addr32<const u8>(f->base) + f->rptr, f->wptr - f->rptr, g_renderer, g_gp_vtx); });
  // Both offsets go back to 0, so the next write starts at the base with the whole size available
  // again.
  f->rptr = f->wptr = 0;
  f->overflow = 0;
}
// A full CPU FIFO: the graphics side reads it while the processor writes,
// as the hardware's does. Whatever the graphics side holds runs first (at
// a packet swap it has run already), then every whole command of f; a
// command still being written stays, moved to the front.
void drain(GXFifoObj* f) {
  // The graphics side's own FIFO holds older commands; running f first would draw them out of
  // order.
  if (g_gp_fifo && g_gp_fifo != f) run_fifo(g_gp_fifo);
  if (f->wptr <= f->rptr) {
    f->rptr = f->wptr = 0;
    return;
  }
  u8* base = from_addr32<u8>(f->base);
  const u32 from = f->rptr, n = f->wptr - f->rptr;
  u32 used = n;
  // Returns how many bytes made up whole commands. A vertex run is written in many small puts, so
  // the FIFO can fill in the middle of one.
  on_graphics_side([&] { used = gxs::run_complete(base + from, n, g_renderer, g_gp_vtx); });
  const u32 left = n - used;
  // With 100 bytes held and 90 used, the last 10 move to the base and writing goes on at offset
  // 10, so the rest of the command joins on. memmove, because the two ranges may overlap.
  std::memmove(base, base + from + used, left);
  f->rptr = 0;
  f->wptr = left;
}
void run_if_linked() {
  // Runs only when one FIFO serves both sides. With two, the CPU FIFO is still being filled and
  // waits for GXSetGPFifo.
  if (g_cpu_fifo && g_cpu_fifo == g_gp_fifo) run_fifo(g_cpu_fifo);
}
}  // namespace

void GXHostSetRenderer(gxs::Visitor* v) { g_renderer = v; }
gxs::Visitor* GXHostGetRenderer() { return g_renderer; }
// Asks the renderer to read back a memory range, framed by begin_run and end_run like a run of its
// own. Does nothing without a renderer.
void GXHostReadBack(const void* addr, u32 size) {
  if (!g_renderer) return;
  on_graphics_side([addr, size] {
    g_renderer->begin_run();
    g_renderer->read_back(addr32(addr), size);
    g_renderer->end_run();
  });
}
void GXHostTokenReached(u16 token) {
  // Stored before the callback is called, so GXReadDrawSync inside the callback already answers
  // this token.
  g_last_token = token;
  if (!g_sync_cb) return;
  if (!g_thread) return g_sync_cb(token);
  // With a host thread set, the callback goes through back instead of being called here. It gets a
  // pointer to this call's parameter, which is good only while this call lasts.
  g_thread->back([](void* t) { g_sync_cb(*static_cast<u16*>(t)); }, &token);
}
void GXHostSetThread(const GXHostThread* t) { g_thread = t; }
// Clears the FIFOs, the open list, the callbacks and the last token. The renderer, the host
// thread, the viewport, the projection and the display-copy height stay as they are.
void GXHostResetForTest() {
  g_default_fifo = {};
  g_cpu_fifo = g_gp_fifo = nullptr;
  g_in_list = false;
  g_list = {};
  g_gp_vtx = {};
  g_sync_cb = nullptr;
  g_break_cb = nullptr;
  g_done_cb = nullptr;
  g_last_token = 0;
}

GXFifoObj* GXInit(void* base, u32 size) {
  GXInitFifoBase(&g_default_fifo, base, size);
  // One FIFO serves both sides from here on, so GXFlush runs what has been written. It must be in
  // place, and list mode off, before the reset packet below, or that packet would go elsewhere.
  g_cpu_fifo = g_gp_fifo = &g_default_fifo;
  g_in_list = false;
  g_viewport[0] = 0; g_viewport[1] = 0; g_viewport[2] = 640; g_viewport[3] = 480;
  g_viewport[4] = 0; g_viewport[5] = 1;
  state(gxs::kReset, {});
  return &g_default_fifo;
}
void GXInitFifoBase(GXFifoObj* fifo, void* base, u32 size) {
  *fifo = {};
  // The memory is kept as a 32-bit address and turned back with from_addr32 at each use. It
  // belongs to the caller and must outlast the FIFO's use.
  fifo->base = addr32(base);
  fifo->size = size;
}
void GXSetCPUFifo(GXFifoObj* fifo) {
  g_cpu_fifo = fifo;
  // A FIFO that has been read to its end is rewound, so the CPU side gets its full size again. One
  // with unread bytes keeps them, and new writes follow.
  if (fifo && fifo != g_gp_fifo && fifo->rptr == fifo->wptr) fifo->rptr = fifo->wptr = 0;
  // A FIFO that served both sides and now belongs to the graphics side alone runs.
  if (g_gp_fifo && g_gp_fifo != fifo) run_fifo(g_gp_fifo);
}
void GXSetGPFifo(GXFifoObj* fifo) {
  g_gp_fifo = fifo;
  // Handing over a FIFO that the CPU side no longer writes runs it at once. If it is still the CPU
  // FIFO, its commands wait for a flush, GXDrawDone or a draw sync.
  if (fifo != g_cpu_fifo) run_fifo(fifo);
}
GXFifoObj* GXGetCPUFifo() { return g_cpu_fifo; }
GXFifoObj* GXGetGPFifo() { return g_gp_fifo; }
void GXFlush() { run_if_linked(); }
void GXDrawDone() {
  // Either branch runs the graphics side's FIFO. Commands in a separate CPU FIFO are not part of
  // it and stay until that FIFO is handed over.
  if (g_cpu_fifo == g_gp_fifo) run_fifo(g_cpu_fifo);
  else run_fifo(g_gp_fifo);
}
// Returns the callback it replaces, so a caller can put it back later. With null, a reached token
// is only remembered for GXReadDrawSync.
GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback cb) {
  GXDrawSyncCallback old = g_sync_cb;
  g_sync_cb = cb;
  return old;
}
GXBreakPtCallback GXSetBreakPtCallback(GXBreakPtCallback cb) {
  GXBreakPtCallback old = g_break_cb;
  g_break_cb = cb;
  return old;
}
GXDrawDoneCallback GXSetDrawDoneCallback(GXDrawDoneCallback cb) {
  GXDrawDoneCallback old = g_done_cb;
  g_done_cb = cb;
  return old;
}
void GXSetDrawSync(u16 token) {
  // An overflowed FIFO (a command larger than all of it) drops every write
  // after it, the token too: whoever waits on it would wait for ever, so
  // the token is reached at once (the drawing past the overflow is lost,
  // its dev line says so).
  const bool dropped = !g_in_list && g_cpu_fifo && g_cpu_fifo->overflow;
  // The overflow state had to be read before this point, since run_fifo clears the flag on a FIFO
  // that it runs.
  state(gxs::kDrawSync, {token});
  run_if_linked();
  // Comes after the run, so whatever the FIFO still held is drawn before the waiter is told.
  if (dropped) GXHostTokenReached(token);
}
u16 GXReadDrawSync() { return g_last_token; }

// Writes into the caller's memory from its start, at most size bytes. There is one open list at a
// time: a second begin would replace the first one's position.
void GXBeginDisplayList(void* list, u32 size) {
  g_list = Sink{static_cast<u8*>(list), size, 0, false};
  g_in_list = true;
}
u32 GXEndDisplayList() {
  g_in_list = false;
  // Pads with no-ops to a multiple of 32 bytes, so 70 bytes become 96. The padding counts against
  // the capacity too: 40 bytes in a 50-byte buffer overflow here, although the commands themselves
  // fitted.
  while (!g_list.overflow && (g_list.pos & 31)) {
    if (g_list.pos >= g_list.cap) {
      g_list.overflow = true;
      break;
    }
    g_list.base[g_list.pos++] = gxs::kOpNop;
  }
  if (g_list.overflow) {
    gxs::dev_line("display list at 0x%08x overflowed its %u bytes", addr32(g_list.base), g_list.cap);
    // 0 tells the caller there is no usable list. An empty list also returns 0.
    return 0;
  }
  gh_mark_written(g_list.base, g_list.pos);  // a list drawn before from here is new
  return g_list.pos;
}
// Records what calls() issues into out as a bare piece of stream, without the padding and
// written-mark of GXEndDisplayList. The previous target is saved and restored, so this works in
// the middle of an open list. Returns 0 when cap was too small.
u32 gx_record(void (*calls)(), u8* out, u32 cap) {
  const Sink saved = g_list;
  const bool saved_in = g_in_list;
  g_list = Sink{out, cap, 0, false};
  g_in_list = true;
  calls();
  const u32 n = g_list.overflow ? 0 : g_list.pos;
  g_list = saved;
  g_in_list = saved_in;
  return n;
}
// The bytes are already in stream form and are copied unchanged into the open list or the FIFO, as
// if the recorded calls were made again.
void gx_put_recorded(const u8* bytes, u32 n) { put(bytes, n); }
void GXCallDisplayList(const void* list, u32 nbytes) {
  // One opcode byte, the list's 32-bit address and its length, 9 bytes in all. Only the address is
  // stored, so the list's memory must stay valid until the command has run.
  u8 b[9];
  b[0] = gxs::kOpCallList;
  store_be32(b + 1, addr32(list));
  store_be32(b + 5, nbytes);
  put(b, 9);
}
void GXInvalidateVtxCache() {
  const u8 b = gxs::kOpInvVtxCache;
  put(&b, 1);
}
void GXInvalidateTexAll() { state(gxs::kInvalidateTex, {}); }

void GXClearVtxDesc() { state(gxs::kVtxDescClear, {}); }
void GXSetVtxDesc(GXAttr attr, GXAttrType type) { state(gxs::kVtxDesc, {attr, type}); }
void GXSetVtxAttrFmt(GXVtxFmt fmt, GXAttr attr, GXCompCnt cnt, GXCompType type, u8 frac) {
  state(gxs::kVtxAttrFmt, {fmt, attr, cnt, type, frac});
}
// Stores the array's address, not its elements; they must still be in place when the vertices that
// index them are run.
void GXSetArray(GXAttr attr, const void* base, u8 stride, u32 size) {
  state(gxs::kArray, {attr, addr32(base), stride, size});
}

void GXBegin(GXPrimitive prim, GXVtxFmt fmt, u16 nverts) {
  // The primitive and the format share the first byte, the format in its low 3 bits: 0x80 with
  // format 1 gives 0x81. The vertex count follows high byte first, so 300 is written as 1, 44.
  // Nothing here checks that this many vertices follow.
  u8 b[3] = {u8(prim | (fmt & 7)), u8(nverts >> 8), u8(nverts)};
  put(b, 3);
}
void GXWrite8(u8 v) { put_n<1>(&v); }
// The value is ordered in a register: a store_be* into a buffer on a game
// thread's stack would stamp that page as written for nothing (the list's
// bytes are stamped when it ends).
void GXWrite16(u16 v) {
  const u16 be = host_to_be16(v);
  put_n<2>(reinterpret_cast<const u8*>(&be));
}
void GXWrite32(u32 v) {
  const u32 be = host_to_be32(v);
  put_n<4>(reinterpret_cast<const u8*>(&be));
}
void GXWriteF32(f32 v) { GXWrite32(fb(v)); }

namespace {
// Each value is stored into the open list by itself: copying them out of
// one buffer would load what was just stored in smaller pieces.
template <class T, class... V>
inline void put_be(V... v) {
  // Two-byte values pass through u16 first, so a negative coordinate keeps its bit pattern: -1 is
  // written as FF FF.
  const T be[sizeof...(V)] = {T(sizeof(T) == 2 ? host_to_be16(u16(v)) : host_to_be32(u32(v)))...};
  // The room for all the values is tested once, so a position or normal is never half written.
  if (g_in_list && !g_list.overflow && g_list.cap - g_list.pos >= sizeof be) {
    u8* d = g_list.base + g_list.pos;
    for (u32 i = 0; i < sizeof...(V); ++i) std::memcpy(d + i * sizeof(T), &be[i], sizeof(T));
    g_list.pos += sizeof be;
    return;
  }
  put(reinterpret_cast<const u8*>(be), sizeof be);
}
}  // namespace
void GXPosition3f32(f32 x, f32 y, f32 z) { put_be<u32>(fb(x), fb(y), fb(z)); }
void GXPosition2f32(f32 x, f32 y) { put_be<u32>(fb(x), fb(y)); }
void GXPosition3s16(s16 x, s16 y, s16 z) { put_be<u16>(u16(x), u16(y), u16(z)); }
void GXPosition2s16(s16 x, s16 y) { put_be<u16>(u16(x), u16(y)); }
void GXNormal3f32(f32 x, f32 y, f32 z) { put_be<u32>(fb(x), fb(y), fb(z)); }
void GXTexCoord2f32(f32 s, f32 t) { put_be<u32>(fb(s), fb(t)); }
void GXTexCoord2s16(s16 s, s16 t) { put_be<u16>(u16(s), u16(t)); }

void GXSetProjection(const Mtx44 m, GXProjectionType type) {
  u32 w[17];
  w[0] = type;
  // All 16 elements go out row by row after the type, 17 words in total.
  for (int i = 0; i < 16; ++i) w[1 + i] = fb(m[i / 4][i % 4]);
  state_v(gxs::kProjection, w, 17);
  // The copy for GXGetProjectionv changes when the call is made, even if the packet only goes into
  // a display list that is drawn later or not at all.
  g_projection[0] = f32(type);
  g_projection[1] = m[0][0];
  g_projection[3] = m[1][1];
  g_projection[5] = m[2][2];
  g_projection[6] = m[2][3];
  // The offset terms sit in the third column for a perspective matrix and in the fourth for an
  // orthographic one; GXSetProjectionv puts them back the same way.
  if (type == GX_PERSPECTIVE) {
    g_projection[2] = m[0][2];
    g_projection[4] = m[1][2];
  } else {
    g_projection[2] = m[0][3];
    g_projection[4] = m[1][3];
  }
}
void GXSetProjectionv(const f32 p[7]) {
  Mtx44 m = {};
  // Any non-zero first value counts as orthographic.
  const bool ortho = p[0] != 0.0f;
  m[0][0] = p[1];
  m[1][1] = p[3];
  m[2][2] = p[5];
  m[2][3] = p[6];
  if (ortho) {
    m[0][3] = p[2];
    m[1][3] = p[4];
    m[3][3] = 1;
  } else {
    m[0][2] = p[2];
    m[1][2] = p[4];
    // The bottom row tells the two kinds apart: -1 in the third column makes w the negated view z,
    // which gives the perspective divide. An orthographic matrix has 1 in the last column, so w
    // stays 1.
    m[3][2] = -1;
  }
  GXSetProjection(m, ortho ? GX_ORTHOGRAPHIC : GX_PERSPECTIVE);
}
void GXGetProjectionv(f32 p[7]) { std::memcpy(p, g_projection, sizeof g_projection); }
// Shared by the three matrix loads: the id, the type for texture matrices only, then the 3x4
// matrix row by row. That makes 13 words, or 14 with the type, which is the size of w.
static void load_mtx(gxs::Cmd cmd, const Mtx m, u32 id, u32 type, bool with_type) {
  u32 w[14];
  u32 n = 0;
  w[n++] = id;
  if (with_type) w[n++] = type;
  for (int i = 0; i < 12; ++i) w[n++] = fb(m[i / 4][i % 4]);
  state_v(cmd, w, n);
}
void GXLoadPosMtxImm(const Mtx m, u32 id) { load_mtx(gxs::kPosMtx, m, id, 0, false); }
void GXLoadNrmMtxImm(const Mtx m, u32 id) { load_mtx(gxs::kNrmMtx, m, id, 0, false); }
void GXLoadTexMtxImm(const Mtx m, u32 id, GXTexMtxType type) { load_mtx(gxs::kTexMtx, m, id, type, true); }
void GXSetCurrentMtx(u32 id) { state(gxs::kCurrentMtx, {id}); }
void GXSetViewport(f32 l, f32 t, f32 w, f32 h, f32 n, f32 f) {
  g_viewport[0] = l; g_viewport[1] = t; g_viewport[2] = w; g_viewport[3] = h;
  g_viewport[4] = n; g_viewport[5] = f;
  state(gxs::kViewport, {fb(l), fb(t), fb(w), fb(h), fb(n), fb(f)});
}
void GXGetViewportv(f32 vp[6]) { std::memcpy(vp, g_viewport, sizeof g_viewport); }
void GXSetScissor(u32 l, u32 t, u32 w, u32 h) { state(gxs::kScissor, {l, t, w, h}); }
void GXSetZScaleOffset(f32 s, f32 o) { state(gxs::kZScaleOffset, {fb(s), fb(o)}); }

void GXSetNumTexGens(u8 n) { state(gxs::kNumTexGens, {n}); }
void GXSetTexCoordGen2(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx, u8 normalize,
                       u32 postmtx) {
  state(gxs::kTexCoordGen, {dst, func, src, mtx, normalize, postmtx});
}

void GXSetNumChans(u8 n) { state(gxs::kNumChans, {n}); }
void GXSetChanCtrl(GXChannelID chan, u8 enable, GXColorSrc amb, GXColorSrc mat, u32 mask, GXDiffuseFn df,
                   GXAttnFn af) {
  state(gxs::kChanCtrl, {chan, enable, amb, mat, mask, df, af});
}
void GXSetChanAmbColor(GXChannelID chan, GXColor c) { state(gxs::kChanAmb, {chan, col(c)}); }
void GXSetChanMatColor(GXChannelID chan, GXColor c) { state(gxs::kChanMat, {chan, col(c)}); }
void GXInitLightPos(GXLightObj* lt, f32 x, f32 y, f32 z) {
  lt->pos[0] = x; lt->pos[1] = y; lt->pos[2] = z;
}
void GXInitLightDir(GXLightObj* lt, f32 nx, f32 ny, f32 nz) {
  // The direction is stored negated: a light shining down, y of -1, is kept with y of 1.
  lt->dir[0] = -nx; lt->dir[1] = -ny; lt->dir[2] = -nz;
}
void GXInitLightColor(GXLightObj* lt, GXColor c) { lt->color = c; }
void GXInitLightAttn(GXLightObj* lt, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2) {
  GXInitLightAttnA(lt, a0, a1, a2);
  GXInitLightAttnK(lt, k0, k1, k2);
}
void GXInitLightAttnA(GXLightObj* lt, f32 a0, f32 a1, f32 a2) {
  lt->a[0] = a0; lt->a[1] = a1; lt->a[2] = a2;
}
void GXInitLightAttnK(GXLightObj* lt, f32 k0, f32 k1, f32 k2) {
  lt->k[0] = k0; lt->k[1] = k1; lt->k[2] = k2;
}
void GXInitLightSpot(GXLightObj* lt, f32 cutoff, GXSpotFn fn) {
  f32 a0 = 1, a1 = 0, a2 = 0;
  // A cutoff outside 0 to 90 degrees turns the spot off, leaving 1, 0, 0, which is no angular
  // falloff. This also keeps a cutoff of 0 away from the divisions below, where 1 - cr would be 0.
  if (cutoff <= 0.0f || cutoff > 90.0f) fn = GX_SP_OFF;
  const f32 cr = std::cos(cutoff * 3.14159265f / 180.0f);
  const f32 d = (1.0f - cr) * (1.0f - cr);
  switch (fn) {
    case GX_SP_FLAT: a0 = -1000.0f * cr; a1 = 1000.0f; a2 = 0; break;
    // The three values are the terms of a0 + a1 x + a2 x², x being the cosine of the angle off the
    // light's axis. For a cutoff of 60 degrees cr is 0.5, so this case gives -1, 2, 0: zero at the
    // cutoff's edge and 1 on the axis.
    case GX_SP_COS: a0 = -cr / (1.0f - cr); a1 = 1.0f / (1.0f - cr); a2 = 0; break;
    case GX_SP_COS2: a0 = 0; a1 = -cr / (1.0f - cr); a2 = 1.0f / (1.0f - cr); break;
    case GX_SP_SHARP: a0 = cr * (cr - 2.0f) / d; a1 = 2.0f / d; a2 = -1.0f / d; break;
    // Dark on the axis as well as at the edge. With cr 0.5 the terms are -8, 24, -16, which give 0
    // at x = 0.5, 1 at 0.75 and 0 again at 1.
    case GX_SP_RING1: a0 = -4.0f * cr / d; a1 = 4.0f * (1.0f + cr) / d; a2 = -4.0f / d; break;
    case GX_SP_RING2: a0 = 1.0f - 2.0f * cr * cr / d; a1 = 4.0f * cr / d; a2 = -2.0f / d; break;
    default: break;
  }
  GXInitLightAttnA(lt, a0, a1, a2);
}
void GXInitLightDistAttn(GXLightObj* lt, f32 ref_dist, f32 ref_bright, GXDistAttnFn fn) {
  f32 k0 = 1, k1 = 0, k2 = 0;
  // A reference brightness must lie strictly between 0 and 1; otherwise the light keeps 1, 0, 0
  // and does not fade with distance.
  if (ref_dist < 0.0f || ref_bright <= 0.0f || ref_bright >= 1.0f) fn = GX_DA_OFF;
  switch (fn) {
    // Solves 1 / (k0 + k1 d + k2 d²) = ref_bright at d = ref_dist. Brightness 0.5 at distance 100
    // gives k1 = 0.01, and 1 / (1 + 1) is 0.5 again.
    case GX_DA_GENTLE: k1 = (1.0f - ref_bright) / (ref_bright * ref_dist); break;
    case GX_DA_MEDIUM:
      // Half of the loss comes from the linear term and half from the square one. For 0.5 at
      // distance 100, k1 is 0.005 and k2 0.00005, each adding 0.5 to the divisor.
      k1 = 0.5f * (1.0f - ref_bright) / (ref_bright * ref_dist);
      k2 = 0.5f * (1.0f - ref_bright) / (ref_bright * ref_dist * ref_dist);
      break;
    case GX_DA_STEEP: k2 = (1.0f - ref_bright) / (ref_bright * ref_dist * ref_dist); break;
    default: break;
  }
  GXInitLightAttnK(lt, k0, k1, k2);
}
void GXLoadLightObjImm(const GXLightObj* lt, GXLightID light) {
  // The light id is a bit mask; the lowest set bit gives the index, so 4 becomes 2. An id with
  // none of the low 8 bits set sends nothing.
  u32 idx = 0;
  while (idx < 8 && !(u32(light) & (1u << idx))) ++idx;
  if (idx == 8) return;
  // The light's values are copied into the packet, so the caller may change or drop the object
  // right after the call.
  state(gxs::kLight, {idx, fb(lt->pos[0]), fb(lt->pos[1]), fb(lt->pos[2]), fb(lt->dir[0]), fb(lt->dir[1]),
                      fb(lt->dir[2]), fb(lt->a[0]), fb(lt->a[1]), fb(lt->a[2]), fb(lt->k[0]), fb(lt->k[1]),
                      fb(lt->k[2]), col(lt->color)});
}

void GXSetNumTevStages(u8 n) { state(gxs::kNumTevStages, {n}); }
void GXSetTevOp(GXTevStageID s, GXTevMode mode) {
  // The fixed modes as inputs of the general stage; P stands for the
  // previous stage's output (the raster colour at stage 0).
  constexpr u8 P = 0xFF;
  // Rows are indexed by mode, so their order must match the GXTevMode values. Each row holds the
  // four colour inputs and then the four alpha inputs.
  static const u8 kIn[5][8] = {
      {GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO},  // modulate
      {P, GX_CC_TEXC, GX_CC_TEXA, GX_CC_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, P},                    // decal
      {P, GX_CC_ONE, GX_CC_TEXC, GX_CC_ZERO, GX_CA_ZERO, GX_CA_TEXA, P, GX_CA_ZERO},                     // blend
      {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA},  // replace
      {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, P, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, P},                    // pass colour
  };
  // A mode past the last row leaves the stage as it was.
  if (mode > GX_PASSCLR) return;
  const u8 cprev = s == 0 ? GX_CC_RASC : GX_CC_CPREV, aprev = s == 0 ? GX_CA_RASA : GX_CA_APREV;
  u8 in[8];
  // P is resolved by its place in the row: the first four slots take the colour source, the others
  // the alpha source. Decal at stage 0 thus starts from the raster colour, and at stage 1 from the
  // output of stage 0.
  for (int i = 0; i < 8; ++i) in[i] = kIn[mode][i] == P ? (i < 4 ? cprev : aprev) : kIn[mode][i];
  GXSetTevColorIn(s, GXTevColorArg(in[0]), GXTevColorArg(in[1]), GXTevColorArg(in[2]), GXTevColorArg(in[3]));
  GXSetTevAlphaIn(s, GXTevAlphaArg(in[4]), GXTevAlphaArg(in[5]), GXTevAlphaArg(in[6]), GXTevAlphaArg(in[7]));
  GXSetTevColorOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
}
void GXSetTevOrder(GXTevStageID s, GXTexCoordID coord, GXTexMapID map, GXChannelID color) {
  state(gxs::kTevOrder, {s, coord, map, color});
}
void GXSetTevColorIn(GXTevStageID s, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d) {
  state(gxs::kTevColorIn, {s, a, b, c, d});
}
void GXSetTevAlphaIn(GXTevStageID s, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d) {
  state(gxs::kTevAlphaIn, {s, a, b, c, d});
}
void GXSetTevColorOp(GXTevStageID s, GXTevOp op, GXTevBias bias, GXTevScale scale, u8 clamp, GXTevRegID out) {
  state(gxs::kTevColorOp, {s, op, bias, scale, clamp, out});
}
void GXSetTevAlphaOp(GXTevStageID s, GXTevOp op, GXTevBias bias, GXTevScale scale, u8 clamp, GXTevRegID out) {
  state(gxs::kTevAlphaOp, {s, op, bias, scale, clamp, out});
}
void GXSetTevColor(GXTevRegID id, GXColor c) { state(gxs::kTevColor, {id, col(c)}); }
void GXSetTevColorS10(GXTevRegID id, GXColorS10 c) {
  // The components are signed, so they are sign-extended to a full word: -1 is sent as 0xFFFFFFFF.
  state(gxs::kTevColorS10, {id, u32(s32(c.r)), u32(s32(c.g)), u32(s32(c.b)), u32(s32(c.a))});
}
void GXSetTevKColor(GXTevKColorID id, GXColor c) { state(gxs::kTevKColor, {id, col(c)}); }
// Colour and alpha selection share one command; the second word tells them apart, 0 for colour and
// 1 for alpha.
void GXSetTevKColorSel(GXTevStageID s, GXTevKColorSel sel) { state(gxs::kTevKSel, {s, 0, sel}); }
void GXSetTevKAlphaSel(GXTevStageID s, GXTevKAlphaSel sel) { state(gxs::kTevKSel, {s, 1, sel}); }
void GXSetTevSwapMode(GXTevStageID s, GXTevSwapSel ras, GXTevSwapSel tex) {
  state(gxs::kTevSwapMode, {s, ras, tex});
}
void GXSetTevSwapModeTable(GXTevSwapSel t, GXTevColorChan r, GXTevColorChan g, GXTevColorChan b,
                           GXTevColorChan a) {
  state(gxs::kTevSwapTable, {t, r, g, b, a});
}

void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op) {
  state(gxs::kBlendMode, {type, src, dst, op});
}
void GXSetZMode(u8 enable, GXCompare func, u8 update) { state(gxs::kZMode, {enable, func, update}); }
void GXSetZCompLoc(u8 before_tex) { state(gxs::kZCompLoc, {before_tex}); }
void GXSetAlphaCompare(GXCompare c0, u8 r0, GXAlphaOp op, GXCompare c1, u8 r1) {
  state(gxs::kAlphaCompare, {c0, r0, op, c1, r1});
}
void GXSetCullMode(GXCullMode mode) { state(gxs::kCullMode, {mode}); }
void GXSetFog(GXFogType type, f32 startz, f32 endz, f32 nearz, f32 farz, GXColor color) {
  state(gxs::kFog, {type, fb(startz), fb(endz), fb(nearz), fb(farz), col(color)});
}
void GXSetColorUpdate(u8 e) { state(gxs::kColorUpdate, {e}); }
void GXSetAlphaUpdate(u8 e) { state(gxs::kAlphaUpdate, {e}); }
void GXSetDstAlpha(u8 e, u8 a) { state(gxs::kDstAlpha, {e, a}); }
void GXSetLineWidth(u8 w, u8 t) { state(gxs::kLineWidth, {w, t}); }
void GXSetPointSize(u8 s, u8 t) { state(gxs::kPointSize, {s, t}); }
void GXSetPixelFmt(GXPixelFmt pix, u8 zfmt) { state(gxs::kPixelFmt, {pix, zfmt}); }
void GXSetDither(u8 e) { state(gxs::kDither, {e}); }

// Starts from a cleared object, so any filter, LOD or palette setting made earlier is lost;
// GXInitTexObjLOD and GXInitTexObjFilter have to come after this call.
void GXInitTexObj(GXTexObj* obj, const void* image, u16 w, u16 h, GXTexFmt fmt, GXTexWrapMode ws,
                  GXTexWrapMode wt, u8 mipmap) {
  *obj = {};
  obj->image = addr32(image);
  obj->width = w;
  obj->height = h;
  obj->format = fmt;
  obj->wrap_s = ws;
  obj->wrap_t = wt;
  obj->mipmap = mipmap;
  obj->min_filter = mipmap ? GX_LIN_MIP_LIN : GX_LINEAR;
  obj->mag_filter = GX_LINEAR;
  // Without mipmaps the LOD range is closed at 0, so only the base image can be sampled.
  obj->max_lod = mipmap ? 10.0f : 0.0f;
}
void GXInitTexObjCI(GXTexObj* obj, const void* image, u16 w, u16 h, GXCITexFmt fmt, GXTexWrapMode ws,
                    GXTexWrapMode wt, u8 mipmap, u32 tlut_name) {
  // Has to come first, because it clears the object and with it the two palette fields set below.
  GXInitTexObj(obj, image, w, h, GXTexFmt(fmt), ws, wt, mipmap);
  obj->ci = 1;
  obj->tlut = u8(tlut_name);
}
// The last three arguments are accepted but not recorded.
void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter min, GXTexFilter mag, f32 min_lod, f32 max_lod, f32 bias, u8,
                     u8, u8) {
  obj->min_filter = min;
  obj->mag_filter = mag;
  obj->min_lod = min_lod;
  obj->max_lod = max_lod;
  obj->lod_bias = bias;
}
void GXInitTexObjFilter(GXTexObj* obj, GXTexFilter min, GXTexFilter mag) {
  obj->min_filter = min;
  obj->mag_filter = mag;
}
// Swaps only the image address; the size, format and filters stay, so the new image must have the
// same layout.
void GXInitTexObjData(GXTexObj* obj, const void* image) { obj->image = addr32(image); }
void* GXGetTexObjData(const GXTexObj* obj) { return from_addr32<void>(obj->image); }
u16 GXGetTexObjWidth(const GXTexObj* obj) { return obj->width; }
u16 GXGetTexObjHeight(const GXTexObj* obj) { return obj->height; }
u32 GXGetTexObjFmt(const GXTexObj* obj) { return obj->format; }
void GXLoadTexObj(const GXTexObj* o, GXTexMapID map) {
  // The object is copied into the stream by value but the image by address: the object may be
  // reused at once, while the texels must stay until the command has run.
  state(gxs::kLoadTexObj, {map, o->image, o->width, o->height, o->format, o->wrap_s, o->wrap_t,
                           o->min_filter, o->mag_filter, o->mipmap, o->ci, o->tlut, fb(o->min_lod),
                           fb(o->max_lod), fb(o->lod_bias)});
}
void GXInitTlutObj(GXTlutObj* obj, const void* lut, GXTlutFmt fmt, u16 entries) {
  *obj = {};
  obj->lut = addr32(lut);
  obj->format = fmt;
  obj->entries = entries;
}
void GXLoadTlut(const GXTlutObj* obj, u32 name) { state(gxs::kLoadTlut, {name, obj->lut, obj->format, obj->entries}); }

f32 GXGetYScaleFactor(u16 efb_height, u16 xfb_height) {
  // A source height of 0 answers 1, no scaling, instead of dividing by zero.
  return efb_height ? f32(xfb_height) / f32(efb_height) : 1.0f;
}
u32 GXSetDispCopyYScale(f32 scale) {
  state(gxs::kDispCopyYScale, {fb(scale)});
  // The line count uses the source height of the last GXSetDispCopySrc call, 480 before the first,
  // so the source should be set before the scale. Fractions are cut off: 101 lines at 1.5 give
  // 151.
  return u32(f32(g_disp_src_h) * scale);
}
void GXSetDispCopyGamma(GXGamma gamma) { state(gxs::kDispCopyGamma, {gamma}); }
void GXSetMisc(GXMiscToken token, u32 value) { state(gxs::kMisc, {token, value}); }
void GXSetClipMode(GXClipMode mode) { state(gxs::kClipMode, {mode}); }
void GXSetNumIndStages(u8 n) { state(gxs::kNumIndStages, {n}); }
void GXSetTevDirect(GXTevStageID stage) { state(gxs::kTevDirect, {stage}); }
void GXSetCopyClear(GXColor c, u32 z) { state(gxs::kCopyClear, {col(c), z}); }
void GXSetTexCopySrc(u16 l, u16 t, u16 w, u16 h) { state(gxs::kTexCopySrc, {l, t, w, h}); }
void GXSetTexCopyDst(u16 w, u16 h, u32 fmt, u8 mip) { state(gxs::kTexCopyDst, {w, h, fmt, mip}); }
// Only the destination's address is recorded; its memory is needed when the command runs, not when
// this is called.
void GXCopyTex(void* dest, u8 clear) { state(gxs::kCopyTex, {addr32(dest), clear}); }
void GXSetDispCopySrc(u16 l, u16 t, u16 w, u16 h) {
  g_disp_src_h = h;
  state(gxs::kDispCopySrc, {l, t, w, h});
}
void GXSetDispCopyDst(u16 w, u16 h) { state(gxs::kDispCopyDst, {w, h}); }
void GXCopyDisp(void* dest, u8 clear) { state(gxs::kCopyDisp, {addr32(dest), clear}); }
// The sample pattern and the filter weights are ignored; just the two switches reach the stream.
void GXSetCopyFilter(u8 aa, const u8[12][2], u8 vf, const u8[7]) { state(gxs::kCopyFilter, {aa, vf}); }
