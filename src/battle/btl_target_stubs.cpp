// STAND-IN for the battle's target cursor and sub-target marks until
// battle is built: each answers from btl_tgt_stub and the
// target lists (battle_ene_enum, battle_pc_enum) and leaves a trace line;
// an enemy is named by its slot, a party member by its character id.
#include <algorithm>
#include <cstdio>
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

// "x y z" of an enemy's slot, or "-1".
struct SlotName {
  char s[40];
  explicit SlotName(const _BATTLE_OBJECT* o) {
    if (o) std::snprintf(s, sizeof s, "%d %d %d", o->x, o->y, o->z);
    else std::snprintf(s, sizeof s, "-1");
  }
};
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
  gh_trace("SetTargetCur ene %s", SlotName(obj).s);
}
void SetTargetCurPC(_BTL_CHARA_STATE* st, s32) {
  S.cur = nullptr;
  S.cur_pc = st;
  gh_trace("SetTargetCurPC pc %d", pc_id(st));
}
void SetSubTargetCur(_BATTLE_OBJECT* obj) {
  if (obj) mark(obj->bw);
  gh_trace("SetSubTargetCur ene %s", SlotName(obj).s);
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
  if (r) gh_trace("target_select %d ene %s", r, SlotName(S.cur).s);
  return r;
}
