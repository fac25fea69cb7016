// Packets, display lists and primitive lists. Drawing is recorded during
// the frame: each piece is a display list built at the packet cursor and
// entered as a primitive into one of 17 lists; at the frame end the lists
// are issued to the graphics FIFO in priority order. Two packet buffers,
// two sets of entry buffers and two FIFOs alternate between frames.
#pragma once
#include "base/types.h"
#include "engine/vq_qlist.h"
#include "sdk/gx.h"
#include "sdk/os_sema.h"

struct _PRIM_ENTRY {
  u32 addr;  // display-list address; 0 = empty entry, skipped
  u32 size;  // bytes of the display list
  s32 pri;   // first sort key: gPktPrimPri when the entry was made
  u32 z;     // second sort key given by the caller
};
static_assert(sizeof(_PRIM_ENTRY) == 16);

struct _PRIM_LIST {
  _QNODE node;  // link in DrawPrimList
  _PRIM_ENTRY* tag[2];
  _PRIM_ENTRY* top;
  _PRIM_ENTRY* cur;
  _PRIM_ENTRY* end;
  void (*start_func)(_PRIM_LIST* list);
  void (*end_func)(_PRIM_LIST* list);
  void (*sort_func)(_PRIM_LIST* list, _PRIM_ENTRY* entries, s32 count);
  s32 pri;
  u16 flag;  // bit 0: not issued; bit 1: linked into DrawPrimList
  u16 prim_max;
  u16 nprim;
  u16 nprim_max;
  s32 fifo_size;
  _PRIM_ENTRY* reserve;
  s32 nreserve;
};
// The list header lives in the first 256 bytes of its block; the first 200 are cleared.
static_assert(sizeof(_PRIM_LIST) <= 200);

enum : u16 { PRIM_FLAG_SKIP = 0x1, PRIM_FLAG_LINKED = 0x2 };

extern _QLIST DrawPrimList;
extern u8* WorkPktDb[2];
extern u8* WorkPktTop;
extern u8* WorkPkt;
extern s32 WorkPktSize;
extern GXFifoObj FifoDb[2];
extern s32 gPktPrimPri;
extern OSSemaphore draw_sema;
extern u32 draw_start_time;
extern u32 _DRAW_TIME;
extern u8* ScreenTempBuf;
extern u8* ScreenTempBuf2;
extern u8* ScreenTempBuf2H;
extern u8* ScreenTempBuf2HB;

extern _PRIM_LIST* FloorPrim;
extern _PRIM_LIST* FloorTransPrim;
extern _PRIM_LIST* NormalPrim;
extern _PRIM_LIST* TransPrim;
extern _PRIM_LIST* TransPrim2;
extern _PRIM_LIST* TransPrim3;
extern _PRIM_LIST* TransPrim4;
extern _PRIM_LIST* GameFillPrim;
extern _PRIM_LIST* PostEffectPrevPrim;
extern _PRIM_LIST* PostEffectPrim;
extern _PRIM_LIST* WindowPrim;
extern _PRIM_LIST* DbgFontPrimBk;
extern _PRIM_LIST* DbgFontPrim;
extern _PRIM_LIST* Window3dPrim;
extern _PRIM_LIST* ScreenPrim;
extern _PRIM_LIST* FBPrim;
extern _PRIM_LIST* SysErrFontPrim;

// The model lists a draw may point elsewhere (a fill or outline pass), put
// back as they were when this goes out of scope.
struct PrimListsKept {
  _PRIM_LIST* const keep[6] = {NormalPrim, TransPrim, TransPrim2, TransPrim3, FloorPrim, FloorTransPrim};
  ~PrimListsKept() {
    NormalPrim = keep[0];
    TransPrim = keep[1];
    TransPrim2 = keep[2];
    TransPrim3 = keep[3];
    FloorPrim = keep[4];
    FloorTransPrim = keep[5];
  }
};

void InitPktSystem(void* wkaddr, s32 wksize, void* fifo_addr, s32 fifo_size, s32 nbuf);
void InitPacket();
_PRIM_LIST* CreatePrimList(s32 num, s32 pri);
void PktSwap(s32 id);
void PktSend();
// The vertex formats of the engine's display lists (2 and 3), which PktSend
// sets at every frame end.
void PktSetVtxFormats();
void PktWaitDrawDone();
// Tests: forgets the lists and buffers, which lay in game memory that a
// fresh test machine hands out again (nothing draws until InitPacket).
void pkt_test_reset();
void BeginDisplayList2();
u32 EndDisplayList2(_PRIM_LIST* plist, u32 z);
// Ends the display list begun by BeginDisplayList2 as more of plist's
// newest entry, whose bytes it follows (else as an entry of its own, z 0).
u32 EndDisplayList2Join(_PRIM_LIST* plist);
// Changes whenever a prim list or the packet cursor changes (a list ended
// or added, a swap, a sort, the cursor set): the same value twice means
// nothing was recorded between.
u32 PktSerial();
void ReservePrim(_PRIM_LIST* plist, s32 n);
u32 EndDisplayList2Reserve(_PRIM_LIST* plist, u32 z);
void AddPrim(_PRIM_LIST* plist, void* addr, u32 size, u32 z);
s32 GetWorkPktLeft();
void* GetWorkPkt();
void SetWorkPkt(void* p);
void BeginDisplayList(void* buf);
u32 EndDisplayList();
void BeginDisplay2D();
void EndDisplay2D();
void PrimMergeSort(_PRIM_LIST* list, _PRIM_ENTRY* entries, s32 count);
