// Fuzzes object movement over an attribute map: the image is copied into
// game memory against the end of a mapped bank and installed; a party (the
// leader with a trail and two members) and a solid bystander, placed and
// driven by the input, move by the pad, by sliding floors, by the move step
// and by the turning operations. Sanitizers catch reads outside the image
// and float-to-integer conversions out of range.
#include <cmath>
#include "engine/vq_sys.h"
#include "fuzz/gh_fuzz_atb.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "script/scp_if.h"

_GAME_ENV GameEnv;
u32 FrameCtrlCount;
f32 BattleSpeedScale = 1.0f;
_OBJECT ObjectRoot{&ObjectRoot, &ObjectRoot};
_CAMERA* CurrentCamera;
_MPAD_DATA MPadData[4];
f32 debug_val[kDebugValNum];
s32 ScpExitId, ScpDoorId, scp_map_move_id = -1;
s32 scp_map_exit_check(s32) { return 0; }
void scp_map_move_id_set(s32 id) { scp_map_move_id = id; }
// The field: its spare values and doors answer from the input.
static f32 g_yobi;
static s32 g_door;
_FLD_ENV* map_fld_get(s32) { return reinterpret_cast<_FLD_ENV*>(&g_yobi); }
f32 fld_get_yobi(_FLD_ENV*, s32) { return g_yobi; }
s32 fld_is_door(_FLD_ENV*, s32) { return g_door; }
s32 fld_door_open(_FLD_ENV*, const f32*, s32) { return g_door & 1; }
// No script task is given: the fade never starts.
_TsSys* _TsChild(_TsSys*, TsFunc, s32) { __builtin_trap(); }
void TsWait(s32) { __builtin_trap(); }
void TsDoneOne(_TsSys*) { __builtin_trap(); }

namespace {
_OBJ_TRAIL g_trail;
_OBJECT g_obj[4];
_CAMERA g_cam;

f32 coord(FuzzedDataProvider& q, f32 base, f32 rcp, u8 cells) {
  const u8 b = q.ConsumeIntegral<u8>();
  if (b == 255) return q.ConsumeFloatingPoint<f32>();
  if (rcp == 0.0f) return base;
  return base + (f32(b) / 254.0f) * f32(cells + 1) / rcp;
}

void place(FuzzedDataProvider& q) {
  const _ATB_HD* hd = g_atb_hd;
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  const u32 stat[4] = {OBJ_STAT_SOLID | OBJ_STAT_WALL, OBJ_STAT_PARTY | OBJ_STAT_SOLID | OBJ_STAT_FLOOR,
                       OBJ_STAT_PARTY | OBJ_STAT_EVENT, 0x1000000 | OBJ_STAT_PARTY | 0x600E};
  for (int i = 3; i >= 0; --i) {  // the leader first: the members made after it follow it through prev
    _OBJECT& o = g_obj[i];
    o = _OBJECT{};
    o.pos[0] = coord(q, hd->x_base_pos, hd->x_rcp_size, hd->x_max);
    o.pos[2] = coord(q, hd->z_base_pos, hd->z_rcp_size, hd->z_max);
    o.pos[1] = f32(q.ConsumeIntegral<s8>());
    o.r = o.char_r = f32(q.ConsumeIntegralInRange<u8>(0, 12));
    o.speed = 1.2f;
    o.rot[1] = q.ConsumeIntegral<s32>();
    o.atb_index = -1;
    o.color[3] = 1.0f;
    o.stat = stat[i];
    o.next = ObjectRoot.next;
    o.prev = &ObjectRoot;
    ObjectRoot.next->prev = &o;
    ObjectRoot.next = &o;
  }
  _OBJECT& lead = g_obj[3];
  std::memset(&g_trail, 0, sizeof g_trail);
  g_trail.tmp_pos_max = q.ConsumeIntegralInRange<s32>(-4, 300);
  lead.scp_work = &g_trail;
}

void moves(FuzzedDataProvider& q) {
  _OBJECT& lead = g_obj[3];
  for (int k = 0; k < 24 && q.remaining_bytes() > 0; ++k) {
    g_yobi = f32(q.ConsumeIntegral<s8>()) / 8.0f;
    g_door = q.ConsumeIntegralInRange<s32>(0, 3);
    g_cam.ry = f32(q.ConsumeIntegral<s8>()) / 20.0f;
    CurrentCamera = q.ConsumeBool() ? &g_cam : nullptr;
    MPadData[0].stick[1][0] = q.ConsumeIntegral<s8>();
    MPadData[0].stick[1][1] = q.ConsumeIntegral<s8>();
    _OBJECT& o = g_obj[q.ConsumeIntegralInRange<int>(0, 3)];
    const f32 t[4] = {o.pos[0] + q.ConsumeIntegral<s8>(), o.pos[1], o.pos[2] + q.ConsumeIntegral<s8>(), 1};
    switch (q.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: obj_pad_move(&lead, 1); break;
      case 1: obj_move_calc(&o, t[0] - o.pos[0], 0, t[2] - o.pos[2], q.ConsumeBool(), q.ConsumeBool()); break;
      case 2: obj_turn_move(&o, t, 2.0f, 1.0f, q.ConsumeIntegral<s16>(), 100, 1, 0, 1); break;
      case 3: obj_pos_move(&o, t, 3.0f, 1, 1); break;
      default: obj_turn(&o, t, q.ConsumeIntegral<s32>(), q.ConsumeIntegral<s32>()); break;
    }
    ++FrameCtrlCount;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const GhFuzzAtbInput in = gh_fuzz_atb_image(data, size);
  if (!in.image) return 0;
  FuzzedDataProvider q(in.rest, in.rest_size);
  g_atb_exit = nullptr;
  atb_init(in.image);
  if (!g_atb_hd) return 0;
  place(q);
  moves(q);
  atb_term(0);
  return 0;
}
