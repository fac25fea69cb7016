// Scripted battles and the battle counters.
#include "script/scp_battle.h"
#include <algorithm>
#include <cstdint>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"

namespace {
// The request lives in the child's block, behind its task record (the
// record leaves room there, see TS_RECORD_SIZE).
ScpBattleReq* request_of(_TsSys* tp) {
  const uintptr_t at = (reinterpret_cast<uintptr_t>(tp) + sizeof(_TsSys) + alignof(ScpBattleReq) - 1) &
                       ~uintptr_t(alignof(ScpBattleReq) - 1);
  return reinterpret_cast<ScpBattleReq*>(at);
}
static_assert(sizeof(_TsSys) + alignof(ScpBattleReq) + sizeof(ScpBattleReq) <= TS_RECORD_SIZE);

// The battle runs on this child's large stack. When it is over the request
// says so and the child waits for its waiter to collect the result and end
// it; a child whose waiter was ended stays idle until the scene's tasks end.
void _encount_stack(_TsSys* tp) {
  auto* r = static_cast<ScpBattleReq*>(tp->work);
  encount_tile_set(r->id);
  r->ret = encount_func(r->mode);
  r->end = 1;
  for (;;) TsWait(1);
}

void count_add(s32& count, s32 amount) {
  count = s32(std::clamp<s64>(s64(count) + amount, 0, kBattleCountMax));
}
}  // namespace

s32 scp_battle_start(s32 id, s32 mode, s32 kind) {
  if (kind == 3)
    GameFlag |= GAME_FLAG_SCRIPT_BATTLE3;
  else if (kind != 0)
    GameFlag |= GAME_FLAG_NO_MONEY;
  GameFlag |= GAME_FLAG_SCRIPT_BATTLE;
  gh_trace("battle start %d %d %d", id, mode, kind);
  _TsSys* tp = TsCtrlGrp2_Dest ? _TsChild(TsCtrlGrp2_Dest, _encount_stack, kScpBattleStack) : nullptr;
  s32 ret = 0;
  if (tp) {
    ScpBattleReq* r = request_of(tp);
    *r = {0, id, mode, 0};
    tp->work = r;
    while (!r->end) TsWait(1);
    ret = r->ret;
    TsDoneOne(tp);
  }
  GameFlag &= ~GAME_FLAG_SCRIPT_BATTLE_CLEAR;
  gh_trace("battle end %d %d %d: %d", id, mode, kind, ret);
  return ret;
}

void scp_battle_off() { encounut_off(); }
void scp_battle_on() { encounut_on(); }
s32 scp_battle_win_check() { return GameEnv.battle_win_c; }
s32 scp_battle_lose_check() { return GameEnv.battle_lose_c; }
void scp_battle_win_calc(s32 amount) { count_add(GameEnv.battle_win_c, amount); }
void scp_battle_lose_calc(s32 amount) { count_add(GameEnv.battle_lose_c, amount); }
