// The force runtime's part of the damage calculation target: forces started
// over fuzzed rows (any id, a name without an end, the print and seal bits,
// a sealed actor) and run to their end through the control function, with
// a choreography of the fuzzer's own on every table id that locks, times
// the hits by fuzzed arguments (any pattern, start, tempo, count, tempo of
// hits, main target) and loops; the hit loop is cut off after some frames
// by the battle's end. Afterwards no force is left running, every lock is
// given back, and the effect counter is where it was. Included by
// fuzz_btl_param.cpp after its records.
#pragma once
#include "effect/eff_if.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/cam.h"

// The task system as far as a force task needs it: one task record, ended
// by running its done function; a frame wait counts, and after enough
// frames the battle stops running.
_TsSys* TsCtrlBtlEff_Dest;
s32 TsWXFlag;
_CAMERA* CurrentCamera;
_RESOURCE_WORK* force_pac;
namespace fuzz_force {
_TsSys g_task;
s32 g_waits;
bool g_ended;
}  // namespace fuzz_force
_TsSys* _TsChild(_TsSys*, TsFunc func, s32) {
  std::memset(&fuzz_force::g_task, 0, sizeof fuzz_force::g_task);
  fuzz_force::g_task.exec_func = func;
  fuzz_force::g_ended = false;
  return &fuzz_force::g_task;
}
void TsDoneOne(_TsSys* t) {
  if (fuzz_force::g_ended) std::abort();  // a task ends once
  fuzz_force::g_ended = true;
  if (t->done_func) t->done_func(t);
}
void TsWait(s32) {
  if (++fuzz_force::g_waits > 40) GameFlag &= ~FORCE_GF_RUNNING;
}
void _vq_free(void*) {}
void bhit_delete_id(u32, _PS2_MODEL*) {}
void effect_stop(_EFFECT_PLAY_WORK*) {}
void battle_eff_smf(s32 n) { bsys.btl_eff_smf += n; }
void battle_energy_use(_BTL_CHARA_STATE* bw, const _BTL_CMD*, const ITEM_PARAM_SHEET_TAG*, const FORCE_PARAM_SHEET_TAG*,
                       s32) {
  bw->energy -= 10;
}
s32 line_hit_check(const float*, const float*) { return 0; }
void line_intersectional(float*, const float*, const float*) {}
void battle_pos_get_pc(f32* dst, s32) { dst[0] = dst[1] = dst[2] = 0.0f; }
void battle_pos_get(f32* dst, s32 x, s32, s32) { dst[0] = f32(x), dst[1] = dst[2] = 0.0f; }
// The choreographies with steps of their own: never run here (every table
// id runs the fuzzer's own below), only named by the table.
#define GH_FUZZ_OWN(f) \
  void f(_FORCE_WORK*) { std::abort(); }
GH_FUZZ_OWN(f003_func) GH_FUZZ_OWN(f004_func) GH_FUZZ_OWN(f005_func) GH_FUZZ_OWN(f006_func) GH_FUZZ_OWN(f008_func) GH_FUZZ_OWN(f017_func)
GH_FUZZ_OWN(f022_func) GH_FUZZ_OWN(f026_func) GH_FUZZ_OWN(f040_func) GH_FUZZ_OWN(f042_func) GH_FUZZ_OWN(f052_func)
GH_FUZZ_OWN(f053_func) GH_FUZZ_OWN(f055_func) GH_FUZZ_OWN(f056_func) GH_FUZZ_OWN(f194_func) GH_FUZZ_OWN(f197_func)
GH_FUZZ_OWN(f210_func) GH_FUZZ_OWN(f212_func) GH_FUZZ_OWN(f213_func)
#undef GH_FUZZ_OWN
void force_shot_finish(_FORCE_WORK*, _BONBON_SHOT_ETC*) { std::abort(); }

namespace fuzz_force {
s32 g_args[9];

void choreography(_FORCE_WORK* w) {
  act_force_lock_start(w->t);
  _act_force_timing_set2(w->t, g_args[0], g_args[1], g_args[2], g_args[3], g_args[4], g_args[5], g_args[6],
                         g_args[7]);
  _EFFECT_PLAY_WORK p{};
  for (s32 i = -1; i <= BTL_TGT_MAX; ++i) {
    act_force_eff_scale(w->t, &p, i, 1.0f, 0.0f, i & 1, 0);
    force_target_due(w, i, g_args[8]);
  }
  act_force_bon_fade(w, w->t, -0.125f, 0.125f);
  force_hit_loop(w);
  act_force_lock_end(w->t);
}

void forces(Bytes& b) {
  FORCE_PARAM_SHEET_TAG row;
  for (size_t k = 0; k < sizeof row; ++k) reinterpret_cast<u8*>(&row)[k] = b.next();
  row.id = u16(b.next() & 1 ? b.word() : b.in(0, 255));
  for (s32 id = 0; id < FORCE_TBL_SIZE; ++id)
    if (force_tbl[id]) force_tbl[id] = choreography;
  for (s32& a : g_args) a = b.next() & 3 ? b.in(-3, 40) : b.word();
  g_args[0] = b.in(-1, 8);
  work(b);
  g_work.force = &row;
  g_work.main_tgt = pick(b);
  if (b.next() & 1) g_work.bw->stat |= 0x100;  // sealed
  s32 locks[4];
  _BTL_CHARA_STATE* all[4] = {&g_obj[0]._bw, &g_obj[1]._bw, &g_pcst[0], &g_pcst[1]};
  for (int k = 0; k < 4; ++k) locks[k] = all[k]->force_lock_smf;
  const s32 smf = bsys.btl_eff_smf;
  GameFlag = b.next() & 1 ? FORCE_GF_RUNNING | FORCE_GF_EFFECTS : FORCE_GF_RUNNING;
  g_waits = 0;
  btl_eff_call(&g_work);
  if (g_task.exec_func) g_task.exec_func(&g_task);
  if (!g_ended || force_live_count() != 0 || bsys.btl_eff_smf != smf) std::abort();
  if (g_work.act_endback != 1 || g_work.eff_endback != 1) std::abort();
  for (int k = 0; k < 4; ++k)
    if (all[k]->force_lock_smf != locks[k]) std::abort();
  force_tbl_fill();
}
}  // namespace fuzz_force
