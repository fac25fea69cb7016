// The map and friends pages built in process: writer-made sheets (with the
// party's character sheets), pictures on a disc of the test's own, a small
// menu pack, the packet system for the sprites' textures and a trace file
// whose lines (sounds, the pages' own) the tests read back.
#pragma once
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "tests/engine/pkt_fixture.h"
#include "tests/game/test_party_fixture.h"
#include "tests/platform/fs_fixture.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/tpl_writer.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

class GpsPages : public FsTest {
 protected:
  std::unique_ptr<param_test::GuardedImage> sheets;
  std::filesystem::path trace_path;
  _RUV_WORK w{};
  _FLD_SLOT slot{};
  _OBJECT player{};

  void SetUp() override {
    FsTest::SetUp();
    trace_path = root.string() + "_trace.txt";
    ASSERT_TRUE(gh_trace_open(trace_path.c_str()));
  }
  void TearDown() override {
    gh_trace_close();
    std::filesystem::remove(trace_path);
    CurrentFld = nullptr;
    Player1 = nullptr;
    ruv_data = nullptr;
    ruv_data_size = 0;
    param_data_reset();
    sheets.reset();
    GXHostResetForTest();
    FsTest::TearDown();
  }
  // The sheets of `text` (UTF-8) beside the party's; then the packets, the
  // easy objects and the menu pack `pack`.
  void load(const char8_t* text, const std::vector<PackEntry>& pack = {}) {
    load_bytes(param_pack_build(param_test::parse_ascii(party_test::all_sheets() + reinterpret_cast<const char*>(text))),
               pack.empty() ? std::vector<u8>{} : pack_build(pack));
  }
  // The built disc's sheets and menu pack, and its files under `dirs`
  // copied onto the test's disc.
  void load_disc(std::initializer_list<const char*> dirs) {
    const std::vector<u8>& bytes = param_test::disc_pack();
    for (const char* d : dirs)
      for (const auto& e : std::filesystem::directory_iterator(std::string(GH_DISC_DIR) + "/" + d)) {
        std::ifstream f(e.path(), std::ios::binary);
        put(std::string(d) + "/" + e.path().filename().string(),
            std::vector<u8>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
      }
    std::ifstream f(std::string(GH_DISC_DIR) + "/menu/ruv/ruv.dat", std::ios::binary);
    load_bytes(bytes, std::vector<u8>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
  }
  void load_bytes(const std::vector<u8>& bytes, const std::vector<u8>& pack) {
    // As param_test::fresh, but on the heap FsTest made.
    param_data_reset();
    param_services = param_services_default;
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    sheets = std::make_unique<param_test::GuardedImage>(bytes);
    std::memset(&GameEnv, 0, sizeof GameEnv);
    param_data_prepare(sheets->data, u32(bytes.size()));
    GXHostResetForTest();
    FrameIndex = 0;
    gPktPrimPri = 160;
    GXInit(_vq_malloc(64 * 1024), 64 * 1024);
    InitPktSystem(_vq_malloc(2 * pkttest::kPkt), pkttest::kPkt, _vq_malloc(2 * pkttest::kFifo), pkttest::kFifo, 2);
    InitPacket();
    InitListAll();
    InitVqTsCommonGrp();
    easy_test_reset();
    ruv_common_test_reset();
    std::memset(MPadData, 0, sizeof MPadData);
    w = {};
    if (!pack.empty()) {
      ruv_data = _vq_malloc(u32(pack.size()));
      std::memcpy(ruv_data, pack.data(), pack.size());
      ruv_data_size = u32(pack.size());
    }
  }
  void at(const char* fld_file) {
    slot.map_flag = find2_MAPFLAG_PARAM_SHEET(fld_file);
    ASSERT_NE(slot.map_flag, nullptr) << fld_file;
    CurrentFld = &slot;
  }
  void stand(f32 x, f32 z, s32 rot = 0) {
    player.pos[0] = x;
    player.pos[2] = z;
    player.rot[1] = rot;
    Player1 = &player;
  }
  // One frame of a new press (and its repeat) of `key` on the first pad.
  static void press(u32 key) { MPadData[0].trg = MPadData[0].rpt = key; }
  static void release() { MPadData[0].trg = MPadData[0].rpt = 0; }
  // A TPL of one w x h picture; bytes 4.. of its image header hold height
  // and width (docs/formats/tpl.md).
  static std::vector<u8> tpl(u32 w, u32 h, u8 shade = 200) {
    TplPicture p;
    p.w = w;
    p.h = h;
    p.rgba.assign(size_t(w) * h * 4, shade);
    return tpl_build({{p, 6}});
  }
  // The trace lines written since the last call, "disc read" lines left out.
  std::vector<std::string> lines() {
    gh_trace_close();
    std::vector<std::string> out;
    std::ifstream f(trace_path);
    for (std::string l; std::getline(f, l);)
      if (l.rfind("disc read ", 0) != 0 && l.rfind("fs: ", 0) != 0) out.push_back(l);
    std::filesystem::remove(trace_path);
    gh_trace_open(trace_path.c_str());
    return out;
  }
  bool traced(const std::string& line) {
    for (const std::string& l : lines())
      if (l == line) return true;
    return false;
  }
  static f32 amax(const _EASY_SPR* s) { return s ? s->inf.alpha_max : -1.0f; }
  static f32 amax(const _EASY_FNT* f) { return f ? f->inf.alpha_max : -1.0f; }
  static std::string str(const _EASY_FNT* f) { return f && f->str ? f->str : "(none)"; }
};
