// Pod gate 1: a city's gate scene. The gate men (map objects 100..106) pop
// when the player or a listed character passes; the gate sound plays while
// a pop runs; the player walks through the gate to the pod station, or
// walks out of it after arriving by pod.
#include "base/dev_line.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "platform/snd_if.h"
#include "scp_src/common/scene.h"
#include "script/scp_state.h"

namespace {
// Flags 18 and 19 carry the journey from scene to scene: 18 means the player is on the way to
// board, 19 that they come by pod. The init function finds the gate men and the listed characters,
// and keeps the station's name and exit. scp_main_ctrl_podgate1 then starts a pop task for a gate
// man someone comes near; the pop raises se_check, which podgate1_2_func turns into starting and
// stopping the sound. podgate1_func either walks an arriving player out or, once the player stands
// in the gate, jumps to the stored station.
constexpr u32 kFlagToBoard = 18, kFlagByPod = 19;
constexpr s32 kGateManUid = 100;
constexpr f32 kPlayerReach = 5.0f, kCharaReach = 10.0f;
constexpr s32 kSeGate = 429;
constexpr s32 kPopTask = 0x2000;

// One pop: up by a quarter for four frames, back by an eighth for eight.
void gate_main_ctrl(_TsSys* task) {
  auto* part = static_cast<_FLD_OBJ*>(task->work);
  if (se_check == 0) se_check = 1;
  f32 s = 1.0f;
  for (s32 i = 0; i < 12; ++i) {
    // Four steps of 0.25 take the scale 1.25, 1.5, 1.75, 2.0; eight of -0.125 bring it from 1.875
    // back to exactly 1.0, so the gate man ends at his own size after twelve frames.
    s = gate_man_scale_step(s, i < 4 ? 0.25f : -0.125f);
    fld_obj_scale(part, s, s, s);
    TsWait(1);
  }
  if (se_check == 1) se_check = 0;
  TsDoneOne(task);
}
}  // namespace

SCP_LIB chara_list_tag podgate1_entry = {
    .uid = 1300, .name = "PODGATE1", .type = 1, .model = -1, .func = podgate1_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
SCP_LIB chara_list_tag podgate1_2_entry = {
    .uid = 1301, .name = "PODGATE1_2", .type = 1, .model = -1, .func = podgate1_2_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};

SCP_LIB _SCP_FLD_FIND gate_man[kGateMen] = {};
SCP_LIB s32 gate_man_chk[kGateMen] = {};
SCP_LIB _OBJECT* gate_in_obj[kGateInObjs] = {};
SCP_LIB char podgate2_name[kPodSceneName] = {};
SCP_LIB s32 podgate2_exit_id = 0;
SCP_LIB s32 se_check = 0;
// The handle of the playing gate sound, -1 while there is none.
SCP_LIB s32 se_gate = -1;

SCP_LIB void scp_chara_list_add_podgate1(struct chara_list* list) {
  scp_chara_list_add(list, -1, &podgate1_entry);
  scp_chara_list_add(list, -1, &podgate1_2_entry);
}

SCP_LIB f32 gate_man_scale_step(f32 s, f32 step) {
  s += step;
  if (s > 2.0f) s = 2.0f;
  return s < 1.0f ? 1.0f : s;
}

SCP_LIB void scp_pod_party_row() {
  // The fourth element carries the facing, so the row is laid out from where the player stands and
  // looks.
  const f32 at[4] = {Player1->pos[0], Player1->pos[1], Player1->pos[2], f32(Player1->rot[1])};
  scp_party_posi_row_ex(at, -1.0f);
  scp_party_move_reset();
  scp_obj_set_alpha(Player1, 2, 1.0f);
}

SCP_LIB void scp_init_func_podgate1_list(const char* name, s32 exit_id, const char* obj1, const char* obj2,
                                         const char* obj3, const char* obj4) {
  for (s32 k = 0; k < kGateMen; ++k) {
    gate_man[k] = {};
    // A failed search leaves obj null, which is the one thing scp_main_ctrl_podgate1 tests before
    // it uses the entry.
    if (!scp_fld_find_id(&gate_man[k], kGateManUid + k)) gate_man[k].obj = nullptr;
    gate_man_chk[k] = 0;
  }
  const char* labels[kGateInObjs] = {obj1, obj2, obj3, obj4};
  for (s32 i = 0; i < kGateInObjs; ++i) gate_in_obj[i] = labels[i] ? scp_find_object(labels[i]) : nullptr;
  s32 n = 0;
  // The name is copied and cut to kPodSceneName - 1 characters, which leaves room for the end
  // mark; a null name gives an empty string.
  for (; name && name[n] && n < kPodSceneName - 1; ++n) podgate2_name[n] = name[n];
  podgate2_name[n] = 0;
  podgate2_exit_id = exit_id;
  // Flag 19 is only read here. It has to stay set, because podgate1_func needs it to walk the
  // party out and clears it then.
  if (!flag_bit(kFlagByPod) || !Player1) return;
  scp_pod_party_row();
  scp_sib_msgset(0);
  if (sib_petflag == 1)
    if (_OBJECT* pet = scp_find_object_party(Player1, 3)) scp_obj_visible(pet, 0);
  scp_event_mode_set(Player1);
}

SCP_LIB void gate_man_anim(_FLD_OBJ* part) {
  if (!part) return;
  // Under the per-map task, so that a scene change ends a pop still running
  // before the field it moves is freed.
  _TsSys* t = TsCtrlGrp1_Dest ? _TsChild(TsCtrlGrp1_Dest, gate_main_ctrl, kPopTask)
                              : _TsCreate(&TsCtrlGrp1, gate_main_ctrl, kPopTask);
  // gate_main_ctrl reads work as its first step, so the part must be stored before the task first
  // runs.
  if (t) t->work = part;
}

SCP_LIB void scp_main_ctrl_podgate1() {
  for (s32 k = 0; k < kGateMen; ++k) {
    _FLD_OBJ* part = gate_man[k].obj;
    // A gate man the map lacks never pops.
    if (gate_man_chk[k] != 0 || !part) continue;
    if (Player1 && CalcDistanceXZ(Player1->pos, part->pos) < kPlayerReach) {
      gate_man_anim(part);
      // The mark holds until scp_obj_move_gate_in or the scene's init clears it, so a player who
      // stays within reach does not start a new pop on each call.
      gate_man_chk[k] = 1;
    }
    for (_OBJECT* o : gate_in_obj)
      if (o && CalcDistanceXZ(o->pos, part->pos) < kCharaReach) {
        gate_man_anim(part);
        gate_man_chk[k] = 1;
      }
  }
}

SCP_LIB void podgate1_2_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (!self || scp_requested(self)) return;
  // Both tests together act only on a change: the sound starts when a pop is running and no handle
  // is held, and stops when none is running and one is.
  if (se_check == 1 && se_gate == -1) {
    se_gate = PlaySe(1, kSeGate);
  } else if (se_check == 0 && se_gate != -1) {
    StopSe(se_gate, 0);
    se_gate = -1;
  }
}

SCP_LIB f32 gate_walk_out_range(s32 party) {
  if (party <= 1) return 40.0f;
  // Each member past the first takes 15 off: a party of 1 gives 40, 2 gives 25, 3 gives 10, and 4
  // would give -5 and so gives 0.
  const f32 r = 40.0f - 15.0f * f32(party - 1);
  return r < 0.0f ? 0.0f : r;
}

SCP_LIB void scp_obj_move_gate_in(_OBJECT* obj, s32 kind) {
  // The pad is not turned back on here. podgate1_func does that after an arrival; when boarding,
  // the map jump follows instead.
  scp_cam_pad_off();
  // kind 0 walks move_pos 0 and 1, kind 1 runs to 1, kind 2 to 2.
  const s32 first = kind == 0 ? 0 : kind == 1 ? 1 : 2;
  // The second row is filled for any kind but used only by kind 0, which passes a count of 2.
  f32 targets[2][4];
  for (s32 c = 0; c < 4; ++c) {
    targets[0][c] = move_pos[first][c];
    targets[1][c] = move_pos[1][c];
  }
  if (kind == 0) {
    scp_obj_move(obj, 2, targets, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow);
  } else if (kind == 1) {
    scp_obj_move(obj, 1, targets, OBJ_MOTNUM_RUN, 0.0f, ScpMoveSpeed::Walk);
  } else {
    scp_obj_move(obj, 1, targets, OBJ_MOTNUM_RUN, gate_walk_out_range(scp_get_party_num(2)), ScpMoveSpeed::Walk);
  }
  for (s32& c : gate_man_chk) c = 0;
}

SCP_LIB void podgate1_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (!self || scp_requested(self) || !Player1) return;
  if (flag_bit(kFlagByPod)) {
    // Cleared so that the arrival runs once; later calls go on to the boarding test.
    flag_bit_clr(kFlagByPod);
    scp_event_mode_set(Player1);
    scp_obj_move_gate_in(Player1, 2);
    scp_cam_pad_on();
    scp_sib_pet_message();
    _scp_event_end_ex(Player1, nullptr);
    return;
  }
  const f32 x = Player1->pos[0], z = Player1->pos[2];
  // The bounds themselves are outside: x 0, z 30 starts the boarding, x 8 or z 15 does not.
  if (!(-8.0f < x && x < 8.0f && 15.0f < z && z < 50.0f)) return;
  scp_event_mode_set(Player1);
  TsWait(1);
  scp_obj_move_gate_in(Player1, 1);
  // Must be set before the jump: scp_init_func_podgate2 picks the departure map by it, and
  // scp_done_func_podgate1 leaves flag_int 0 alone because of it.
  flag_bit_set(kFlagToBoard);
  scp_map_jump(podgate2_name, podgate2_exit_id);
}

SCP_LIB void scp_done_func_podgate1() {
  if (!flag_bit(kFlagToBoard)) flag_int_set(0, 0);
}
