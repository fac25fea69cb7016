// Forces over the damage calculation's scene (a member, two enemies): a
// force row made in memory, force works built by hand (no task) or started
// for real, frames of the battle effect group run by hand, and a force
// pack in memory whose entries are effects of a given length.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/game.h"
#include "tests/battle/btl_param_fixture.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/pack_writer.h"

namespace force_test {
inline constexpr u32 kBattle = FORCE_GF_RUNNING | FORCE_GF_EFFECTS;

// One frame of the battle effect group (force tasks and battle effects).
inline void frame(int n = 1) {
  for (int i = 0; i < n; ++i) TsGrpExec(&TsCtrlGrp3);
}

// A force pack in memory as force_pac: entries `lengths.size()`, entry k
// an effect of lengths[k] frames (0: an empty entry, absent).
inline _RESOURCE_WORK* pack(const std::vector<int>& lengths) {
  std::vector<PackEntry> e;
  for (size_t k = 0; k < lengths.size(); ++k) {
    if (!lengths[k]) {
      e.push_back({"e" + std::to_string(k), {}});
      continue;
    }
    EffRec r;
    r.kind = EFK_SCL, r.id = 0, r.frame_1 = 0, r.frame_2 = s16(lengths[k]);
    for (int c = 0; c < 4; ++c) r.st[c] = r.ed[c] = 1.0f;
    e.push_back({"e" + std::to_string(k), eff_build({r})});
  }
  const std::vector<u8> img = pack_build(e);
  void* data = _vq_malloc(u32(img.size()));
  std::memcpy(data, img.data(), img.size());
  vq_set_file_size(data, u32(img.size()));
  static int made = 0;  // a name of its own: a pack of the same name is found again
  force_pac = pac_file_entry(("mem/force" + std::to_string(++made)).c_str(), data, RES_OWN_FILE, 0);
  return force_pac;
}

// The scene in a running battle with its effects, the task groups fresh;
// the member's force on the enemies dealing `dmg` a target (fixed damage
// over defence 20).
struct Forces : btl_param_test::Scene {
  btl_param_test::Trace trace;
  Forces() {
    InitMatrixSystem();  // the sine table of the box projection
    InitVqTsCommonGrp();
    effect_play_test_reset();
    force_test_reset();
    GameFlag = kBattle;
    force.id = 13;
    btl_param_test::one(force.normal_atk_2, force.normal_atk_3, 50);  // 30 a target
  }
  ~Forces() {
    force_pac = nullptr;
    force_test_reset();
  }
  // A work for a choreography run by hand: the copy of t, the caller's
  // words.
  static void by_hand(_FORCE_WORK& w, _BTL_TGT_WORK& t) {
    std::memset(&w, 0, sizeof w);
    w._t = t;
    w.t = &w._t;
    w.act_endback = &t.act_endback;
    w.eff_endback = &t.eff_endback;
  }
};
}  // namespace force_test
