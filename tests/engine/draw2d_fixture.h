// 2D drawing through packets and the renderer: fresh heaps behind the
// picture harness, the packet system and the lists; end_frame issues the
// lists and returns the picture.
#pragma once
#include "tests/support/fnv.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "../gfx/gfx_harness.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_font.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_sys.h"
#include "platform/jx_font.h"
#include "tools/lib/disc_writer.h"
#include "ui/ruv_data.h"

namespace gfxtest {
class Draw2D : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    // The heaps take the game memory behind what the harness has taken;
    // everything else comes from them.
    OSSetMEM2ArenaLo(game_alloc(32));
    heap_init();
    FrameIndex = 0;
    gPktPrimPri = 160;
    InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
    InitPacket();
    InitListAll();
    InitMatrixSystem();
  }
  // Ends the frame: the lists are issued and the picture copied out; the
  // next frame's swap hands the FIFO to the graphics side, which draws it.
  const GLPicture& end_frame() {
    PktSend();
    GXCopyDisp(xfb, 1);
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    return gl_render_display();
  }
  // One frame of the tasks of groups 0 and 1 and the easy objects, drawn
  // over a mid-grey ground with the draw steps (the frame left open).
  static void objects_frame() {
    TsGrpExec(&TsCtrlGrp0);
    TsGrpExec(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[1]);
    prim_draw_square2(FloorPrim, 0, 0, 640, 0, 0, 480, 640, 480, 0x606870FF);
    TsGrpExecDraw(&TsCtrlGrp0);
    TsGrpExecDraw(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[16]);
  }
  static constexpr s32 kPkt = 512 * 1024, kFifo = 128 * 1024;
};

// A font file of the disc (GH_DISC_DIR) put into a slot; returns the
// file's hash, since picture hashes hold only against the pinned fonts.
// The disc's files do not change while tests run: each font is read and
// hashed once a process (5 MB for the three), and copied in for each test.
inline u64 load_disc_font(s32 slot, const char* name) {
  struct Read {
    std::vector<u8> bytes;
    u64 hash;
  };
  static std::map<std::string, Read> read;
  auto it = read.find(name);
  if (it == read.end()) {
    std::vector<u8> f = read_whole_file(std::filesystem::path(GH_DISC_DIR) / name);
    const u64 hash = gh_test::fnv1a(f.data(), f.size());
    it = read.emplace(name, Read{std::move(f), hash}).first;
  }
  const std::vector<u8>& f = it->second.bytes;
  void* p = _vq_malloc(u32(f.size()));
  std::memcpy(p, f.data(), f.size());
  EXPECT_TRUE(tFONT_CreateWait(slot, p)) << name;
  return it->second.hash;
}

// The first n (1 to 3) of the disc's fonts in slots 0.., slot 0 selected;
// whether they are the fonts the pictures were pinned with.
inline bool load_disc_fonts(s32 n) {
  static const char* const names[3] = {"font/TTL4JTCS4_U16_26.brfnt", "font/TTL4JTCS4_U16_16.brfnt",
                                       "font/MSGothic_u16_16_2.brfnt"};
  font_init();
  const bool pinned = load_disc_font(0, names[0]) == 0x1cd74b358496fdc5ull;
  for (s32 k = 1; k < n && k < 3; ++k) load_disc_font(k, names[k]);
  font_select(0);
  return pinned;
}

// The disc's menu pack where the menus find it, decoded when compressed
// (the caller sets ruv_data back to null at its end).
inline void load_disc_menu_pack() {
  const std::vector<u8> f = read_whole_file(std::filesystem::path(GH_DISC_DIR) / "menu/ruv/ruv.dat");
  u32 size = u32(f.size());
  if (isSldFile(f.data())) size = sld_decode_size(f.data());
  void* p = _vq_malloc(size);
  if (isSldFile(f.data()))
    sld_decode_mem(f.data(), f.size(), static_cast<u8*>(p), size);
  else
    std::memcpy(p, f.data(), f.size());
  ruv_data = p;
  ruv_data_size = size;
}

}  // namespace gfxtest
