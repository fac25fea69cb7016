// Packets and primitive lists: recording cursors, the 17 lists, their sort
// and the frame's hand-over to the graphics side.
#include "engine/vq_pkt.h"
#include <cstring>
#include <initializer_list>
#include "engine/dev.h"
#include "engine/dev_alloc.h"
#include "engine/frame_stubs.h"
#include "engine/vq_font.h"
#include "game/cam.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "sdk/os_time.h"

// The lists linked in ascending pri; PktSend walks them in this order, so it is also the drawing
// order.
_QLIST DrawPrimList;
// Start of each frame's packet buffer; both are the same address when InitPktSystem is given one
// buffer.
u8* WorkPktDb[2];
u8* WorkPktTop;
u8* WorkPkt;
s32 WorkPktSize;
GXFifoObj FifoDb[2];
// Copied into each entry as it is appended. PrimMergeSort puts smaller values first; in a list
// without a sort function it does not affect the order.
s32 gPktPrimPri = 160;
OSSemaphore draw_sema;
u32 draw_start_time;
u32 _DRAW_TIME;
u8* ScreenTempBuf;
u8* ScreenTempBuf2;
u8* ScreenTempBuf2H;
u8* ScreenTempBuf2HB;

_PRIM_LIST* FloorPrim;
_PRIM_LIST* FloorTransPrim;
_PRIM_LIST* NormalPrim;
_PRIM_LIST* TransPrim;
_PRIM_LIST* TransPrim2;
_PRIM_LIST* TransPrim3;
_PRIM_LIST* TransPrim4;
_PRIM_LIST* GameFillPrim;
_PRIM_LIST* PostEffectPrevPrim;
_PRIM_LIST* PostEffectPrim;
_PRIM_LIST* WindowPrim;
_PRIM_LIST* DbgFontPrimBk;
_PRIM_LIST* DbgFontPrim;
_PRIM_LIST* Window3dPrim;
_PRIM_LIST* ScreenPrim;
_PRIM_LIST* FBPrim;
_PRIM_LIST* SysErrFontPrim;

namespace {
constexpr u32 kDisplayListRoom = 262144;  // BeginDisplayList's room in a caller's buffer
constexpr s32 kPacketSlack = 32768;       // room kept back at the end of a packet buffer
constexpr u16 kDrawToken = 0xFFFF;
u8* g_list_start;  // the display list being recorded by BeginDisplayList2

// The cast holds only while node is the first member, which the assertion below enforces.
_PRIM_LIST* as_list(_QNODE* n) { return reinterpret_cast<_PRIM_LIST*>(n); }
static_assert(offsetof(_PRIM_LIST, node) == 0);

// Runs when the renderer reaches the token that PktSend placed after the frame's lists. The time
// is measured in OS ticks from the latest PktSwap, and the signal releases PktWaitDrawDone.
void draw_sync_callback(u16 token) {
  if (token != kDrawToken) return;
  _DRAW_TIME = OSGetTick() - draw_start_time;
  OSSignalSemaphore(&draw_sema);
}

// Goes up when the cursor moves, an entry is appended or refused, a list is sorted or the buffers
// are swapped. Two equal readings of PktSerial mean that none of this happened in between.
u32 g_serial;

// Appends an entry when the list has room; reports whether it did.
bool append(_PRIM_LIST* l, u32 addr, u32 size, u32 z) {
  ++g_serial;
  if (l->cur >= l->end) return false;
  *l->cur++ = _PRIM_ENTRY{addr, size, gPktPrimPri, z};
  return true;
}

// Ends the display list begun by BeginDisplayList2 and moves the cursor past it.
u32 end_packet() {
  ++g_serial;
  // A size of 0 puts the cursor back at the start of the packet, so its room is used again.
  const u32 size = GXEndDisplayList();
  u8* start = g_list_start;
  WorkPkt = start + size;
  return size;
}

// Sorts the range first..last, both included, and is stable: entries equal in pri and z keep their
// recording order.
void merge(_PRIM_ENTRY* first, _PRIM_ENTRY* last, _PRIM_ENTRY* work) {
  if (last - first < 1) return;
  _PRIM_ENTRY* mid = first + (last - first) / 2;
  merge(first, mid, work);
  merge(mid + 1, last, work);
  // Only the left half is copied out. The output position can't overtake the unread right entries,
  // and any that remain at the end are already in place.
  const s64 nleft = mid - first + 1;
  std::memcpy(work, first, size_t(nleft) * sizeof(_PRIM_ENTRY));
  _PRIM_ENTRY* l = work;
  _PRIM_ENTRY* lend = work + nleft;
  _PRIM_ENTRY* r = mid + 1;
  _PRIM_ENTRY* out = first;
  while (l < lend && r <= last) {
    // The right entry goes first when the left one's pri is greater, or at
    // equal pri when right.z - left.z is positive as a signed 32-bit value.
    const bool take_right = l->pri > r->pri || (l->pri == r->pri && s32(r->z - l->z) > 0);
    *out++ = take_right ? *r++ : *l++;
  }
  while (l < lend) *out++ = *l++;
}
}  // namespace

void PrimMergeSort(_PRIM_LIST*, _PRIM_ENTRY* entries, s32 count) {
  ++g_serial;
  if (count < 2) return;
  // The left half is the larger one and has at most (count + 1) / 2 entries; 5 entries need 3,
  // which is what count / 2 + 1 gives.
  auto* work = static_cast<_PRIM_ENTRY*>(_vq_malloc(u32(count / 2 + 1) * sizeof(_PRIM_ENTRY)));
  // Without work memory the list is drawn in recording order.
  if (!work) return;
  merge(entries, entries + count - 1, work);
  _vq_free(work);
}

// wkaddr and fifo_addr must hold nbuf areas of wksize and fifo_size bytes each; nbuf is brought
// into 1..2.
void InitPktSystem(void* wkaddr, s32 wksize, void* fifo_addr, s32 fifo_size, s32 nbuf) {
  if (nbuf > 2) nbuf = 2;
  if (nbuf < 1) nbuf = 1;
  GXSetDrawSyncCallback(draw_sync_callback);
  for (s32 i = 0; i < 2; ++i) {
    const s32 b = i < nbuf ? i : 0;
    WorkPktDb[i] = static_cast<u8*>(wkaddr) + b * wksize;
    GXInitFifoBase(&FifoDb[i], static_cast<u8*>(fifo_addr) + b * fifo_size, u32(fifo_size));
  }
  // Must come before PktSwap, which walks this list.
  init_qlist(&DrawPrimList);
  PktSwap(0);
  WorkPktSize = wksize;
  ScreenTempBuf = static_cast<u8*>(_OSAlloc(640 * 480 * 4));
  ScreenTempBuf2 = static_cast<u8*>(_vq_malloc(640 * 480 * 4));
  ScreenTempBuf2H = static_cast<u8*>(_vq_malloc(320 * 240 * 4));
  ScreenTempBuf2HB = static_cast<u8*>(_vq_malloc(320 * 240 * 4));
  // Starts with ten counts, so a wait before the first PktSend returns at once.
  OSInitSemaphore(&draw_sema, 10);
}

_PRIM_LIST* CreatePrimList(s32 num, s32 pri) {
  // One table of 16-byte entries rounded up to 64 bytes. For num = 16 that is 256, so the block
  // takes 768 bytes: the list head, then one table at 256 and one at 512, for alternate frames.
  const s32 b = (num * 16 + 63) & ~63;
  auto* block = static_cast<u8*>(_OSAlloc(u32(2 * b + 256)));
  if (!block) return nullptr;
  std::memset(block, 0, 200);
  auto* l = reinterpret_cast<_PRIM_LIST*>(block);
  l->tag[0] = reinterpret_cast<_PRIM_ENTRY*>(block + 256);
  l->tag[1] = reinterpret_cast<_PRIM_ENTRY*>(block + 256 + b);
  // Stored in 16 bits, so num must not exceed 65535; PktSwap computes the end of the table from
  // it.
  l->prim_max = u16(num);
  l->fifo_size = b;
  l->top = l->cur = l->tag[FrameIndex & 1];
  l->end = l->top + num;
  // After every list of equal priority: before the first one of greater priority.
  _QNODE* head = qlist_end(&DrawPrimList);
  _QNODE* at = DrawPrimList.next;
  while (at != head && as_list(at)->pri <= pri) at = at->next;
  if (at == head) add_qlist(&DrawPrimList, &l->node);
  else ins_qprev(at, &l->node);
  l->flag |= PRIM_FLAG_LINKED;
  l->pri = pri;
  return l;
}

void InitPacket() {
  struct Def {
    _PRIM_LIST** var;
    s32 num, pri;
    bool sorted, font;
  };
  const Def defs[] = {
      {&FloorPrim, 7168, 64, false, false},      {&FloorTransPrim, 2048, 128, true, false},
      {&NormalPrim, 4096, 256, false, false},    {&TransPrim, 10240, 512, true, false},
      {&TransPrim2, 1024, 513, true, false},     {&TransPrim3, 1024, 514, true, false},
      {&TransPrim4, 1024, 515, true, false},     {&GameFillPrim, 1024, 640, false, false},
      {&PostEffectPrevPrim, 1024, 692, false, false}, {&PostEffectPrim, 1024, 768, false, false},
      {&WindowPrim, 3072, 1024, false, true},    {&DbgFontPrimBk, 512, 1056, false, false},
      {&DbgFontPrim, 1024, 1088, false, true},   {&Window3dPrim, 1024, 1152, false, false},
      {&ScreenPrim, 16, 1280, false, false},     {&FBPrim, 128, 1536, false, false},
      {&SysErrFontPrim, 128, 1600, false, true},
  };
  // A list that can't be allocated leaves its variable null and the others are still made. Only
  // the translucent lists are sorted; the font lists get hooks that run around their recording.
  for (const Def& d : defs) {
    _PRIM_LIST* l = CreatePrimList(d.num, d.pri);
    *d.var = l;
    if (!l) continue;
    if (d.sorted) l->sort_func = PrimMergeSort;
    if (d.font) {
      l->start_func = FontDrawStart;
      l->end_func = FontDrawEnd;
    }
  }
}

// Forgets the lists and buffers without freeing them, so their memory has to be reclaimed
// elsewhere.
void pkt_test_reset() {
  for (_PRIM_LIST** l : {&FloorPrim, &FloorTransPrim, &NormalPrim, &TransPrim, &TransPrim2, &TransPrim3, &TransPrim4,
                         &GameFillPrim, &PostEffectPrevPrim, &PostEffectPrim, &WindowPrim, &DbgFontPrimBk,
                         &DbgFontPrim, &Window3dPrim, &ScreenPrim, &FBPrim, &SysErrFontPrim})
    *l = nullptr;
  WorkPktDb[0] = WorkPktDb[1] = WorkPktTop = WorkPkt = nullptr;
  WorkPktSize = 0;
  ScreenTempBuf = ScreenTempBuf2 = ScreenTempBuf2H = ScreenTempBuf2HB = nullptr;
  init_qlist(&DrawPrimList);
}

void PktSwap(s32 id) {
  id &= 1;
  // The processor's caches are coherent with the renderer here: nothing to flush.
  GXFifoObj* filled = GXGetCPUFifo();
  // Hands over the FIFO just filled before the processor moves to the next one; there may be none
  // yet on the first call.
  if (filled) GXSetGPFifo(filled);
  GXSetCPUFifo(&FifoDb[id]);
  draw_start_time = OSGetTick();
  ++g_serial;
  WorkPkt = WorkPktTop = WorkPktDb[id];
  _QNODE* head = qlist_end(&DrawPrimList);
  for (_QNODE* n = DrawPrimList.next; n != head; n = n->next) {
    _PRIM_LIST* l = as_list(n);
    // Empties the list by switching to this frame's table. The start hook comes last because it
    // may already record into the list.
    l->top = l->cur = l->tag[id];
    l->end = l->top + l->prim_max;
    l->reserve = nullptr;
    l->nreserve = 0;
    if (l->start_func) l->start_func(l);
  }
}

void PktSetVtxFormats() {
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_TEX0, GX_TEX_ST, GX_S16, 12);
}

void PktSend() {
  // Keeps a unit matrix in slot 9 for packets whose vertices are already transformed.
  GXLoadPosMtxImm(UnitMatrixData, GX_PNMTX9);
  PktSetVtxFormats();
  _QNODE* head = qlist_end(&DrawPrimList);
  for (_QNODE* n = DrawPrimList.next; n != head; n = n->next) {
    _PRIM_LIST* l = as_list(n);
    // A skipped list keeps its old counts and does not get its end hook.
    if (l->flag & PRIM_FLAG_SKIP) continue;
    const s32 count = s32(l->cur - l->top);
    l->nprim = u16(count);
    if (l->nprim > l->nprim_max) l->nprim_max = l->nprim;
    if (count > 0) {
      // Sorting happens here, once recording is over, because z and pri of later entries can still
      // change the order.
      if (l->sort_func) l->sort_func(l, l->top, count);
      for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e)
        if (e->addr) GXCallDisplayList(from_addr32<void>(e->addr), e->size);
    }
    if (l->end_func) l->end_func(l);
  }
  GXSetZMode(1, GX_LEQUAL, 1);
  GXSetColorUpdate(1);
  // Takes away counts left from earlier frames or from initialisation, so that the next
  // PktWaitDrawDone waits for the token set below.
  while (OSTryWaitSemaphore(&draw_sema) > 0) {
  }
  GXSetDrawSync(kDrawToken);
}

void PktWaitDrawDone() { OSWaitSemaphore(&draw_sema); }

// Can be negative when the cursor is inside the slack; BeginDisplayList2 then passes a room of 0.
s32 GetWorkPktLeft() { return WorkPktSize - s32(WorkPkt - WorkPktTop) - kPacketSlack; }
void* GetWorkPkt() { return WorkPkt; }
void SetWorkPkt(void* p) {
  ++g_serial;
  WorkPkt = static_cast<u8*>(p);
}
u32 PktSerial() { return g_serial; }

// Only one packet can be open at a time, since its start is held in a single variable until one of
// the EndDisplayList2 functions closes it.
void BeginDisplayList2() {
  g_list_start = WorkPkt;
  const s32 room = GetWorkPktLeft();
  GXBeginDisplayList(WorkPkt, room > 0 ? u32(room) : 0);
}

// An empty packet adds no entry. The size is returned even when the list was full and the entry
// was dropped.
u32 EndDisplayList2(_PRIM_LIST* plist, u32 z) {
  u8* start = g_list_start;
  const u32 size = end_packet();
  if (size) append(plist, addr32(start), size, z);
  return size;
}

u32 EndDisplayList2Join(_PRIM_LIST* plist) {
  u8* start = g_list_start;
  const u32 size = end_packet();
  if (!size) return 0;
  _PRIM_ENTRY* last = plist->cur > plist->top ? plist->cur - 1 : nullptr;
  // Packets that lie back to back are drawn by one call: an entry at 0x1000 of size 0x40 and a
  // packet at 0x1040 of size 0x20 become one entry of 0x60. It keeps the pri and z of the earlier
  // packet, so this suits unsorted lists.
  if (last && last->addr && last->addr + last->size == addr32(start)) last->size += size;
  else append(plist, addr32(start), size, 0);
  return size;
}

// Holds places for packets recorded later that must be drawn before what is appended next. The
// places have address 0, which PktSend passes over if they are never filled.
void ReservePrim(_PRIM_LIST* plist, s32 n) {
  plist->reserve = plist->cur;
  plist->nreserve = n;
  for (s32 i = 0; i < n; ++i)
    if (!append(plist, 0, 0, 0)) break;
}

u32 EndDisplayList2Reserve(_PRIM_LIST* plist, u32 z) {
  u8* start = g_list_start;
  const u32 size = end_packet();
  // Places are filled in order. The test against cur matters when the list ran full during
  // ReservePrim and got fewer than n places.
  if (size && plist->nreserve > 0 && plist->reserve && plist->reserve < plist->cur) {
    *plist->reserve++ = _PRIM_ENTRY{addr32(start), size, gPktPrimPri, z};
    --plist->nreserve;
  }
  return size;
}

void AddPrim(_PRIM_LIST* plist, void* addr, u32 size, u32 z) { append(plist, addr32(addr), size, z); }

// The buffer's size is not passed in, so buf must have room for kDisplayListRoom bytes.
void BeginDisplayList(void* buf) { GXBeginDisplayList(buf, kDisplayListRoom); }
u32 EndDisplayList() { return GXEndDisplayList(); }

void BeginDisplay2D() {
  DEMOSetupScrnSpc(640, 480, 32767.0f);
  // 2D drawing ignores depth and leaves the depth buffer unchanged, so the order of drawing
  // decides what is on top.
  GXSetZMode(1, GX_ALWAYS, 0);
  GXSetNumChans(1);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
  GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
  GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_GREATER, 0);
  GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
  GXSetChanMatColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  GXSetCullMode(GX_CULL_NONE);
  GXSetFog(GX_FOG_NONE, 0, 0, 0, 0, GXColor{0, 0, 0, 0});
}

// Restores the projection only; depth, blend, cull and fog settings stay as BeginDisplay2D left
// them.
void EndDisplay2D() { GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE); }
