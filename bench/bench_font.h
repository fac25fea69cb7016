// Shared by the text benchmarks: fresh heaps, packets, the GX stand-in and
// the disc's fonts in slots 0 and 2 (GH_DISC_DIR, else the build's disc).
#pragma once
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "bench/bench_setup.h"
#include "game/game_env.h"
#include "platform/jx_font.h"
#include "sdk/os.h"
#include "tools/lib/disc_writer.h"

namespace bench_text {
constexpr s32 kPkt = 2 << 20, kFifo = 256 * 1024;

inline void load(s32 slot, const char* name) {
  const char* env = std::getenv("GH_DISC_DIR");
  const std::filesystem::path disc =
      env ? env : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../disc";
  const std::vector<u8> f = read_whole_file(disc / name);
  void* p = _vq_malloc(u32(f.size()));
  std::memcpy(p, f.data(), f.size());
  tFONT_CreateWait(slot, p);
}

inline void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_setup::heaps();
  GXInit(_vq_malloc(kFifo), kFifo);
  InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
  InitPacket();
  std::memset(&GameEnv, 0, sizeof GameEnv);
  font_init();
  load(0, "font/TTL4JTCS4_U16_26.brfnt");
  load(2, "font/MSGothic_u16_16_2.brfnt");
}

}  // namespace bench_text
