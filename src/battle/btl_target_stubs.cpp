// STAND-IN for the battle's target lists, target cursor, sub-target marks
// and action formulas until battle is built: each answers from
// btl_tgt_stub (the enemies a test puts there; the party members are the
// battle gauges) and leaves a trace line.
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"

BtlTgtStub btl_tgt_stub;

namespace {
BtlTgtStub& S = btl_tgt_stub;

s32 ene_index(const _BATTLE_OBJECT* o) { return o ? s32(o - S.ene) : -1; }
// The character id whose gauge is st, or -1.
s32 pc_id(const _BTL_CHARA_STATE* st) {
  for (s32 id = 1; id <= 3; ++id)
    if (st && get_pc_gauge_btl(id) == st) return id;
  return -1;
}
void mark(_BTL_CHARA_STATE* st) {
  if (st && S.sub_n < BTL_SUB_TGT_MAX) S.sub[S.sub_n++] = st;
}
}  // namespace

void btl_tgt_stub_reset() {
  std::memset(&S, 0, sizeof S);
  btl_obj_enum_c = pc_stat_enum_c = 0;
}

void battle_ene_enum(_BATTLE_OBJECT* excluded, s32, s32) {
  btl_obj_enum_c = 0;
  const s32 n = std::clamp(S.ene_n, 0, BTL_TGT_STUB_MAX);
  for (s32 i = 0; i < n; ++i)
    if (&S.ene[i] != excluded) btl_obj_enum[btl_obj_enum_c++] = &S.ene[i];
  gh_trace("battle_ene_enum %d %d", ene_index(excluded), btl_obj_enum_c);
}
void battle_pc_enum(s32) {
  pc_stat_enum_c = 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    const s32 id = GameEnv.party_id[i];
    if (id < 1 || id > 3) continue;
    if (auto* st = static_cast<_BTL_CHARA_STATE*>(get_pc_gauge_btl(id))) pc_stat_enum[pc_stat_enum_c++] = st;
  }
}
_BATTLE_OBJECT* GetTargetCur() { return S.cur; }
_BTL_CHARA_STATE* GetTargetCurBtl() { return S.cur ? S.cur->bw : S.cur_pc; }
s32 GetTargetAll(_BTL_CHARA_STATE** list) {
  s32 n = 0;
  if (_BTL_CHARA_STATE* c = GetTargetCurBtl()) list[n++] = c;
  for (s32 i = 0; i < S.sub_n && n < BTL_TGT_ALL_MAX; ++i) list[n++] = S.sub[i];
  gh_trace("GetTargetAll %d", n);
  return n;
}
void SetTargetCur(_BATTLE_OBJECT* obj, s32) {
  S.cur = obj;
  S.cur_pc = nullptr;
  gh_trace("SetTargetCur ene %d", ene_index(obj));
}
void SetTargetCurPC(_BTL_CHARA_STATE* st, s32) {
  S.cur = nullptr;
  S.cur_pc = st;
  gh_trace("SetTargetCurPC pc %d", pc_id(st));
}
void SetSubTargetCur(_BATTLE_OBJECT* obj) {
  if (obj) mark(obj->bw);
  gh_trace("SetSubTargetCur ene %d", ene_index(obj));
}
void SetSubTargetCurPC(_BTL_CHARA_STATE* st) {
  mark(st);
  gh_trace("SetSubTargetCurPC pc %d", pc_id(st));
}
void SubTargetCurOffAll() {
  S.sub_n = 0;
  gh_trace("SubTargetCurOffAll");
}
void TargetCurOn() {
  S.cur_on = 1;
  gh_trace("TargetCurOn");
}
void SetOnBtl2DDrawFlg(s32 bits) {
  S.draw_flg |= bits;
  gh_trace("SetOnBtl2DDrawFlg %d", bits);
}
void SetOffBtl2DDrawFlg(s32 bits) {
  S.draw_flg &= ~bits;
  gh_trace("SetOffBtl2DDrawFlg %d", bits);
}
// Left and right step through the enemy list, up stays; down answers 2
// (no enemy lower down in this stand-in).
s32 target_select(s32) {
  const u32 trg = MPadData[0].trg;
  s32 r = 0;
  if (trg & 0x2200) {
    r = 2;
  } else if ((trg & 0xcc00) && btl_obj_enum_c > 0) {
    s32 k = 0;
    for (s32 i = 0; i < btl_obj_enum_c; ++i)
      if (btl_obj_enum[i] == S.cur) k = i;
    k = (k + ((trg & 0x4400) ? btl_obj_enum_c - 1 : 1)) % btl_obj_enum_c;
    S.cur = btl_obj_enum[k];
    S.cur_pc = nullptr;
    PlaySe(0, 106);
    r = 1;
  }
  if (r) gh_trace("target_select %d ene %d", r, ene_index(S.cur));
  return r;
}
void param_calc(s32 kind, _BTL_TGT_WORK* work) {
  gh_trace("param_calc %d %d", kind, work ? work->tgt_c : -1);
}
