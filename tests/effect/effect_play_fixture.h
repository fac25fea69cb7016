// The effect player over small packs the effect-file writer makes, in
// memory: models entered in the model list first, the particle test set in
// slot 0, the task groups, and frames of the effect group run by hand
// (control, then draw).
#pragma once
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "base/trace.h"
#include "effect/eff_if.h"
#include "effect/effect_bref.h"
#include "effect/effect_res.h"
#include "effect/wm_efm.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_qlist.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "tests/effect/efm_fixture.h"
#include "tests/gfx/model_gfx.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"

namespace playtest {

inline EffRec element(u8 kind, u8 id, s16 f1, s16 f2, const std::string& name = "") {
  EffRec r;
  r.kind = kind, r.id = id, r.frame_1 = f1, r.frame_2 = f2, r.name = name;
  return r;
}
inline EffRec track(u8 kind, u8 id, s16 f1, s16 f2, std::array<f32, 4> st, std::array<f32, 4> ed) {
  return eff_track(kind, id, f1, f2, st, ed);
}

// A box model, with a motion of `end` frames when end >= 0 (NaN allowed),
// its objects named as given (the first the root, the others its children
// at x = 10 * index).
inline MdlDesc box_model(f32 end = -2, std::vector<std::string> nodes = {"Frame_root"}, f32 r = 0.9f,
                         f32 g = 0.4f, f32 b = 0.2f) {
  const f32 half[3] = {12, 12, 12};
  MdlDesc d = mdl_plain(nodes[0].c_str(), {mdl_box(half, 0)}, r, g, b);
  for (size_t i = 1; i < nodes.size(); ++i) {
    MdlObject o;
    o.name = nodes[i];
    o.parent = 0;
    o.pos[0] = 10.0f * f32(i);
    d.objects.push_back(o);
  }
  if (end >= -1 || end != end) {
    MotDesc m;
    m.end_frame = end;
    m.tracks.resize(nodes.size());
    d.motion = mot_build(m);
  }
  return d;
}

// Elements are what the lists hold already: nothing is read.
inline _RESOURCE_WORK* listed_only(_RESOURCE_WORK* head, const char*, s32 id, const char* name, s32, s32,
                                   ResourceFunc, ResourceFunc, s32) {
  _RESOURCE_WORK* r = resource_find(head, id, name);
  if (r) ++r->smf;
  return r;
}
inline constexpr EffectLoader kListedOnly{listed_only, [] {}};

class PlayTest : public gfxtest::ModelGfx {
 protected:
  std::string trace_path;
  efmtest::Pair set0{};
  s32 packs = 0;

  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    InitVqTsCommonGrp();
    effect_res_test_reset();
    effect_play_test_reset();
    effect_loader_set(&kListedOnly);
    GameFlag = 0;
    clear_lines();
    trace_path = std::string(GH_BINARY_DIR) + "/effect_play_trace.txt";
    ASSERT_TRUE(gh_trace_open(trace_path.c_str()));
    set0 = efmtest::heap_pair(ptcl_set_build(efmtest::test_set()), efmtest::test_tex());
    ASSERT_EQ(efmtest::entry(set0, 0), 1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      effect_all_free();
      effect_loader_set(nullptr);
      bref_test_reset();
      gh_trace_close();
      std::remove(trace_path.c_str());
    }
    GameFlag = 0;
    ModelGfx::TearDown();
  }
  static void clear_lines() {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    err_print_buf_cur = err_print_buf_max = 0;
  }
  static std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (s32 i = 0; i < err_print_buf_max; ++i) v.push_back(err_print_buf[i]);
    return v;
  }
  std::vector<std::string> trace() const {
    std::vector<std::string> v;
    std::ifstream in(trace_path);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  // A model in the model list under `name` (the element's name).
  static void model_file(const std::string& name, const MdlDesc& d) {
    const std::vector<u8> b = mdl_build(d);
    void* p = _vq_malloc(u32(b.size()));
    std::memcpy(p, b.data(), b.size());
    vq_set_file_size(p, u32(b.size()));
    resource_entry(&mdl_res_root, (name + ".mdl").c_str(), 0, name.c_str(), sizeof(EFF_MODEL_USER), RES_RESIDENT,
                   model_file_init, model_file_done, 0, p, 1);
  }
  // A pack in memory of these files (entry i = file i), parsed at once.
  _RESOURCE_WORK* pack(const std::vector<std::vector<EffRec>>& files) {
    std::vector<PackEntry> e;
    for (size_t i = 0; i < files.size(); ++i) e.push_back({"f" + std::to_string(i), eff_build(files[i])});
    const std::vector<u8> img = pack_build(e);
    void* data = _vq_malloc(u32(img.size()));
    std::memcpy(data, img.data(), img.size());
    vq_set_file_size(data, u32(img.size()));
    const std::string name = "mem/p" + std::to_string(packs++);
    return pac_file_entry(name.c_str(), data, RES_OWN_FILE, 0);
  }
  // One file played at pos; its end word is *back.
  _EFFECT_PLAY_WORK* play(const std::vector<EffRec>& recs, s32* back, const f32 pos[4] = nullptr) {
    const f32 at[4] = {0, -50, 0, 1};
    _EFFECT_PLAY_WORK* w = effect_play_pac(pack({recs}), pos ? pos : at, nullptr, 0, nullptr, 0);
    EXPECT_NE(w, nullptr);
    if (w) w->eff_back = back;
    return w;
  }
  // One frame of the effect group: the lists emptied (not drawn), what
  // `before` draws, the control step, the particle manager, the draw step.
  static void step(void (*before)() = nullptr) {
    GXFifoObj* fifo = GXGetCPUFifo();
    PktSwap(0);
    GXSetCPUFifo(fifo);
    GXSetGPFifo(fifo);
    gLightPacketData = nullptr;  // it lay in the packet room emptied
    ++FrameCount2;
    if (before) before();
    TsGrpExec(&TsCtrlGrp3);
    CC_EFM_UpdateAll();
    TsGrpExecDraw(&TsCtrlGrp3);
  }
  static s32 players(_TsSys* group) {
    s32 n = 0;
    for (_QNODE* q = group->child.next; q != qlist_end(&group->child); q = q->next) ++n;
    return n;
  }
};

}  // namespace playtest
