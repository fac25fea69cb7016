// The save layer over a fresh flash directory and a small disc, with the
// flash-memory thread stood in for by running the queue between frames.
#pragma once
#include <algorithm>
#include <fstream>
#include "engine/vq_alloc.h"
#include "engine/s_system.h"
#include "engine/vq_fb.h"
#include "engine/vq_fs.h"
#include "sdk/host_disc.h"
#include "engine/vq_fs_ext.h"
#include "sdk/dvd.h"
#include "platform/jx_fsys.h"
#include "base/trace.h"
#include "test_nand_fixture.h"
#include "platform/jx_record.h"
#include "engine/vq_msg.h"
#include "platform/jx_record_stubs.h"
#include "sdk/os_arena.h"
#include "tools/lib/banner_writer.h"
#include "tools/lib/save_writer.h"

class RecordTest : public NandQueueTest {
 protected:
  void SetUp() override {
    NandQueueTest::SetUp();
    disc_ = root_ + "/disc";
    std::filesystem::create_directories(disc_ + "/nandbanner");
    g_host_options.disc = disc_;
    disc_set_root(disc_);
    InitListAll();  // fades are programs of the program lists
    FsInit();
    set_banner_source(banner_source_build("Tavrin", "test", 8, 0x1234));
    record_stub_answers({});
    // Outside the game threads there is no flash-memory thread: run() runs
    // the queue between frames instead.
    tRECORD_Init();
    base_ = trace_lines().size();
    tRECORD_SaveStat = 0;
  }
  void set_banner_source(const std::vector<u8>& bytes) {
    std::ofstream f(disc_ + "/" + TRECORD_BANNER_SOURCE, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    tRECORD_banner_org_size = static_cast<s32>(FsGetSize(TRECORD_BANNER_SOURCE));
  }

  // Steps a machine once per frame, running the flash queue between frames,
  // until it reports something other than 0 (or `frames` pass: returns 0).
  template <class F>
  s32 run(F step, int frames = 500) {
    for (int i = 0; i < frames; ++i) {
      if (s32 r = step()) return r;
      while (tNAND_ThreadStep()) {
      }
      dvd_test_wait_settled();
      fs_yield_frame();  // the file-system thread's turn and the disc's completions
    }
    return 0;
  }
  s32 startup() {
    tRECORD_StartSttup();
    return run(tRECORD_ExeSttup);
  }
  s32 save(s32 slot) {
    tRECORD_StartSave2(slot);
    return run(tRECORD_ExeSave);
  }
  s32 load(s32 slot) {
    tRECORD_StartLoad2(slot);
    return run(tRECORD_ExeLoad);
  }

  // Trace lines of the messages, questions and fades since the set-up,
  // from `from` on.
  std::vector<std::string> lines(size_t from = 0) {
    std::vector<std::string> r;
    auto all = trace_lines();
    for (size_t i = base_; i < all.size(); ++i)
      if (all[i].rfind("nand:", 0) != 0 && all[i].rfind("fs:", 0) != 0) r.push_back(all[i]);
    r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(std::min(from, r.size())));
    return r;
  }
  bool shown(const std::string& line) {
    auto l = lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  std::string slot_file(int slot) {
    char b[32];
    std::snprintf(b, sizeof b, "tavrin_usr%02d", slot);
    return home(b);
  }
  // A slot file of a fresh game with the given counter and play time.
  void put_valid(int slot, u32 save_cnt, s32 playtime = 600) {
    static _GAME_ENV env;
    save_env_fresh(env);
    env.headline.save_cnt = save_cnt;
    env.headline.playtime = playtime;
    put(slot_file(slot), save_image(env));
  }
  std::vector<s32> states() {
    std::vector<s32> r;
    for (int i = 0; i < 8; ++i) r.push_back(tRECORD_slot_tbl[i].lv);
    return r;
  }
  // Leaves room for `blocks` more blocks and `files` more files.
  void room(u32 blocks, u32 files) {
    u32 hb, hi, ab, ai;
    nand_host_usage(&hb, &hi, &ab, &ai);
    nand_test_set_capacity(ab + blocks, ai + files);
  }

  std::string disc_;
  size_t base_ = 0;
};
