// STAND-INS for the runtime services the field loop calls, until the
// runtime is built: each leaves a trace line and answers from scp_loop_stub,
// which tests set (by default nothing is found, held or won).
#include "game/obj.h"
#include "base/trace.h"
#include "script/scp_if.h"

ScpLoopStub scp_loop_stub;

void scp_loop_stub_reset() { scp_loop_stub = {}; }

void _scp_tent_event(_OBJECT*, s32 opt) { gh_trace("stub _scp_tent_event %d", opt); }
s32 scp_battle_start(s32 id, s32 mode, s32 kind) {
  gh_trace("stub scp_battle_start %d %d %d: %d", id, mode, kind, scp_loop_stub.battle_result);
  return scp_loop_stub.battle_result;
}
