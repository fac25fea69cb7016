// STAND-IN for the menu pages until they are built: no load page exists,
// so no scene change ever follows a load made through it.
#include "menu/ruv_if.h"
#include "base/trace.h"
#include "game/game_env.h"

s32 LoadedFirstMapChangeFunc() { return 0; }

RuvStub ruv_stub;

s32 scp_tent_check() {
  gh_trace("stub scp_tent_check %d", ruv_stub.tent);
  return ruv_stub.tent;
}
void scp_tent_event() {
  gh_trace("stub scp_tent_event");
  GameFlag |= 0x4000000;
}
void scp_hover_sys(s32 opt) {
  gh_trace("stub scp_hover_sys %d", opt);
  if (opt == 0) GameFlag |= 0x40000;
}
s32 UseEchoRadar(s32 opt) {
  gh_trace("stub UseEchoRadar %d %d", opt, ruv_stub.echo_radar);
  return ruv_stub.echo_radar;
}
void* get_pc_gauge_btl(s32 chara_id) {
  return chara_id >= 1 && chara_id <= 3 ? ruv_stub.gauge[chara_id] : nullptr;
}
