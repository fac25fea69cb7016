// The pod world: the pod landing sites of the fields f07 and f09. The
// module's podworld_func runs the departure talk and the ride; here are the
// landing places, the walk to them and the two talks.
#include "base/dev_line.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"
#include "scp_src/common/scene.h"
#include "script/scp_state.h"
#include "ui/scp_msg.h"

namespace {
// The landing places are worked out from exit 900 by standing the player there and putting them
// back. Each talk ends in one of two ways: flag 18 is set and the event goes on, or cancel clears
// the map exit and ends the event. The talks start no ride themselves; the flag is their only
// answer. scp_pod_offer is the common form of the question, and the f07 talk has its own rules.
constexpr u32 kFlagToBoard = 18;
constexpr s32 kPodExit = 900;

void wait_close() {
  scp_message_wait();
  scp_message_close();
}

void cancel() {
  scp_map_exit_clr();
  _scp_event_end_ex(Player1, nullptr);
}

// The player stood at exit 900 with its radius changed by `by`.
void stand_at_exit(f32 by, f32 out[4]) {
  const f32 r = Player1->r;
  // The radius is what shifts the place where obj_exit_stand puts the player, and it may go below
  // zero: a radius of 5 with by -50 stands as -45. It is put back below, before anything else uses
  // it.
  Player1->r = r + by;
  obj_exit_stand(Player1, kPodExit);
  for (s32 c = 0; c < 4; ++c) out[c] = Player1->pos[c];
  Player1->r = r;
}
}  // namespace

SCP_LIB chara_list_tag podworld_entry = {
    .uid = 1800, .name = "PODWORLD", .type = 1, .model = -1, .func = podworld_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
SCP_LIB chara_list_tag podworld_sub_entry = {
    .uid = 1801, .name = "PODWORLD_SUB", .type = 1, .model = -1, .func = podworld_sub_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};

SCP_LIB f32 c_wait_pos[4] = {};
SCP_LIB f32 c_pod_pos[4] = {};
SCP_LIB f32 c_out_pos[4] = {};
SCP_LIB _SCP_SUBFLD* c_pod_world = nullptr;
SCP_LIB _SCP_SUBFLD* c_pod_world2 = nullptr;

SCP_LIB void scp_chara_list_add_podworld(struct chara_list* list) {
  scp_chara_list_add(list, -1, &podworld_entry);
  scp_chara_list_add(list, -1, &podworld_sub_entry);
}

SCP_LIB void scp_podworld_exit_pos() {
  if (!Player1) return;
  // stand_at_exit moves the player each time, so position and facing are kept here and restored at
  // the end. Without a player the three places stay as they were.
  f32 pos[4];
  for (s32 c = 0; c < 4; ++c) pos[c] = Player1->pos[c];
  const s32 facing = Player1->rot[1];
  stand_at_exit(-50.0f, c_wait_pos);
  stand_at_exit(-120.0f, c_pod_pos);
  stand_at_exit(10.0f, c_out_pos);
  for (s32 c = 0; c < 4; ++c) Player1->pos[c] = pos[c];
  Player1->rot[1] = facing;
}

// Returns only when the walk is over, waiting a frame after each step, so it must be called from a
// task.
SCP_LIB void scp_obj_podworld_move(_OBJECT* obj, const f32 pos[4], f32 stop_dist) {
  if (!obj) return;
  const f32 speed0 = obj->speed;
  const u32 stat0 = obj->stat;
  scp_obj_look_off(obj, 0);
  // Walls and solid objects would stop the walk short of the target, and the loop has no other way
  // out. The whole stat word from before is put back at the end.
  obj->stat &= ~u32(OBJ_STAT_WALL | OBJ_STAT_SOLID);
  obj->speed = 1.5f;
  obj_motion_linkf(obj, OBJ_MOTNUM_WALK, 0.0f);
  for (;;) {
    const f32 d = CalcDistanceXZ(obj->pos, pos);
    // At speed 1.5 the walk ends within 1.6 of the target, as a full step from there could
    // overshoot and turn back. A stop_dist below that changes nothing; a larger one ends the walk
    // sooner.
    if (d <= obj->speed + 0.1f || d <= stop_dist) break;
    obj_turn_move(obj, pos, obj->speed, obj->speed, 1200, 0, 1, 0, 0);
    TsWait(1);
  }
  obj->speed = speed0;
  obj->stat = stat0;
  obj_motion_linkf(obj, OBJ_MOTNUM_STAND, 0.0f);
}

SCP_LIB void scp_pod_offer(const ScpPodOffer& m) {
  // The introduction is given once; later offers begin at the question.
  if (!flag_bit(m.seen)) {
    flag_bit_set(m.seen);
    scp_message(m.intro);
  }
  scp_message(m.ask);
  scp_message(m.ask2);
  if (scp_message_YN() == 1) {  // -1, no window to ask in, is no yes
    scp_message(m.yes);
    wait_close();
    flag_bit_set(kFlagToBoard);
  } else {
    scp_message(m.no);
    wait_close();
    cancel();
  }
}

SCP_LIB void scp_podworld_message_f09() { scp_pod_offer({797, 130107, 130108, 130109, 130110, 130112}); }

SCP_LIB void scp_podworld_message_f07() {
  bool cancelled = false;
  // The order decides: flag 403 refuses without a word, and flag 398 refuses with a message before
  // the rank is looked at. When none of the branches applies, the ride is granted without a
  // question.
  if (flag_bit(403)) {
    cancelled = true;
  } else if (flag_bit(398)) {
    scp_message(16102);
    wait_close();
    cancelled = true;
  } else if (scp_people_rank_get(GameEnv.party_id[0]) < 3 && flag_bit(441)) {
    // Needs the item and a point value of at least 0 for both friends 8 and 17. A player who lacks
    // any of them is only warned, and a yes still goes on to the ride.
    const bool ready = scp_item_check_all("ロックドリル") > 0 && scp_friend_point_get(8) >= 0 &&
                       scp_friend_point_get(17) >= 0;
    if (!ready) {
      scp_message(15144);
      scp_message(15145);
      scp_message_set_start_cursor(0);
      if (scp_message_YN() == 1) {
        scp_message(15146);
        wait_close();
      } else {
        scp_message(15148);
        wait_close();
        cancelled = true;
      }
    }
  }
  if (cancelled) {
    cancel();
    return;
  }
  // Flag 353 lets this happen once, and only on a ride that was not cancelled.
  if (!flag_bit(353) && flag_bit(441)) {
    flag_bit_set(353);
    scp_movepack_onoff(1);
  }
  flag_bit_set(kFlagToBoard);
}
