// STAND-INS for the runtime services the field loop calls, until the
// runtime is built: each leaves a trace line and answers from scp_loop_stub,
// which tests set (by default nothing is found, held or won).
#include <cstring>
#include "game/obj.h"
#include "base/trace.h"
#include "script/scp_if.h"

ScpLoopStub scp_loop_stub;

// A sub-field of the stand-in: a slot of a small table.
struct _SCP_SUBFLD {
  s32 used;
};
namespace {
constexpr s32 kSubMax = 8;
_SCP_SUBFLD g_sub[kSubMax];
s32 index_of(const _SCP_SUBFLD* sub) { return static_cast<s32>(sub - g_sub); }
}  // namespace

void scp_loop_stub_reset() {
  scp_loop_stub = {};
  for (_SCP_SUBFLD& s : g_sub) s = {};
}

void _scp_tent_event(_OBJECT*, s32 opt) { gh_trace("stub _scp_tent_event %d", opt); }
void scp_hover_ride(s32 opt) { gh_trace("stub scp_hover_ride %d", opt); }
void scp_hover_sys_se_sw(s32 sw) { gh_trace("stub scp_hover_sys_se_sw %d", sw); }
s32 scp_fld_find_id(_SCP_FLD_FIND* out, s32 uid) {
  std::memset(out, 0, sizeof *out);
  if (!scp_loop_stub.fld_obj) return 0;
  out->obj = scp_loop_stub.fld_obj;
  out->name = scp_loop_stub.fld_name ? scp_loop_stub.fld_name : "";
  out->uid = uid;
  return 1;
}
_SCP_SUBFLD* scp_subfld_entry(const char* file) {
  if (scp_loop_stub.subfld_fail && std::strcmp(file, scp_loop_stub.subfld_fail) == 0) {
    gh_trace("stub scp_subfld_entry %s failed", file);
    return nullptr;
  }
  for (_SCP_SUBFLD& s : g_sub) {
    if (s.used) continue;
    s.used = 1;
    gh_trace("stub scp_subfld_entry %s: %d", file, index_of(&s));
    return &s;
  }
  gh_trace("stub scp_subfld_entry %s: none free", file);
  return nullptr;
}
void scp_subfld_flag(_SCP_SUBFLD* sub, s32 a, s32 b) { gh_trace("stub scp_subfld_flag %d %d %d", index_of(sub), a, b); }
void scp_subfld_free(_SCP_SUBFLD* sub) {
  gh_trace("stub scp_subfld_free %d", index_of(sub));
  sub->used = 0;
}
void scp_subfld_pos_rot(_SCP_SUBFLD* sub, const f32 pos[4], const s32 rot[4]) {
  gh_trace("stub scp_subfld_pos_rot %d %.1f %.1f %.1f %d %d %d", index_of(sub), pos[0], pos[1], pos[2], rot[0], rot[1],
           rot[2]);
}
s32 scp_battle_start(s32 id, s32 mode, s32 kind) {
  gh_trace("stub scp_battle_start %d %d %d: %d", id, mode, kind, scp_loop_stub.battle_result);
  return scp_loop_stub.battle_result;
}
