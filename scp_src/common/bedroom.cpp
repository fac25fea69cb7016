// "bedroom", the protagonist's home room, where the game opens and ends:
// five beds (signs), six windows, Zareva (ruze) and the pet. On a new game
// the opening plays once (flag 101); once the last chapter is reached
// (flag 1414) the ending plays once (flag 1241). Places and the event
// camera's keys are this module's own (docs/story_scenes.md).
#include "scp_src/common/scene.h"
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "platform/snd_if.h"
#include "script/scp_state.h"
#include "ui/scp_msg.h"

void null1_func(_TsSys* task);
void null2_func(_TsSys* task);
void npc101_func(_TsSys* task);
void npc102_func(_TsSys* task);
void event_opening();
void event_ending();

// The room seen from above its north-east corner while the player wakes
// (the north wall faces the room, so the eye beyond it sees over it), far
// enough for the bed, the player, Zareva and the pet apart; its way back
// to the bed once Zareva has left.
_EVENT_CAM_DATA event_cam_data = {
    0.0f, 90.0f, 32.0f, 3,
    {{50, -70, -20, 0}, {40, -40, 80, 0}, {0, -35, 75, 0}},
    {{10, -8, 20, 0}, {0, -10, 10, 0}, {-30, -10, 0, 0}},
    {{20, 0, 0, 0}, {20, 0, 0, 0}, {20, 0, 0, 0}},
};
const f32 door_point[4] = {-66.0f, 0.0f, 0.0f, 0.0f};

namespace {
constexpr const char* kNameZareva = "ruze";
constexpr const char* kNamePet = "ペス";
constexpr u32 kFlagOpened = 101, kFlagAlone = 119, kFlagEndDue = 1414, kFlagEnded = 1241, kFlagNoFriendGain = 1841;
constexpr u32 kFlagOpening = 24, kFlagPetMet = 108;
constexpr u32 kEndClears[] = {38, 45};
constexpr s32 kEndIntFlag = 53, kPillarFirst = 13, kPillarLast = 19;
constexpr s32 kStage = 3, kMusic = 13, kCamAngle = -30037;
constexpr s32 kLying = 104, kWalk = 102, kStand = 101, kLaugh = 177, kNod = 116;
constexpr s32 kTurnFrames = 15, kWakeFrames = 60, kStepWait = 10;
constexpr f32 kComeOnRadius = 20.0f, kDoorRange = 15.0f, kStepLength = 10.0f, kWanderRange = 15.0f;
constexpr s32 kMsgWindow = 8, kMsgPet = 146, kMsgPetFirst = 147;
bool g_events_checked = false;

bool flag(u32 n) { return flag_bit(n); }
bool ending_due() { return !flag(kFlagEnded) && flag(kFlagEndDue); }

// Who enters or leaves the room, by the uid of its list row.
void trace_row(const _OBJECT* obj, const char* what) {
  const auto* row = static_cast<const chara_list_tag*>(obj->scp_tbl);
  gh_trace("bedroom: uid %d %s", row ? row->uid : -1, what);
}

void leave_map(_OBJECT* obj) {
  if (!obj) return;
  trace_row(obj, "leaves");
  obj->stat &= ~u32(OBJ_STAT_VISIBLE | OBJ_STAT_TALK | OBJ_STAT_SOLID);
  obj->talk_r = 0.0f;
}

void come_on(_OBJECT* obj) {
  if (!obj) return;
  trace_row(obj, "comes on");
  obj->stat |= OBJ_STAT_VISIBLE | OBJ_STAT_TALK | OBJ_STAT_SOLID;
  obj->talk_r = kComeOnRadius;
}

void event_start() {
  scp_roomname_disp_switch(0);
  if (Player1) scp_event_mode_set(Player1);
  scp_cam_pad_off();
}

// The ending's set-up: one friendship point for each pillar friend (while
// flag 1841 is clear) and both flags of every pillar row.
void ending_setup() {
  for (u32 f : kEndClears) flag_bit_clr(f);
  flag_int_set(kEndIntFlag, 0);
  if (!flag(kFlagNoFriendGain))
    for (s32 slot = kPillarFirst; slot <= kPillarLast; ++slot) {
      const s32 id = flag_int(slot);
      if (id > 0) scp_friend_point_add(id, 1);
    }
  for (const auto& row : hashira_flag)
    for (s32 w = 0; w < 2; ++w)
      if (row[w] > 0) flag_bit_set(u32(row[w]));
}

_EVENT_CAM_DATA g_track{};

// Steps 1 to 6 of both events: dark, the first messages, the player in
// bed under the event camera, the light, and the player getting up.
void wake(_OBJECT* zareva, _OBJECT* pet, s32 first, s32 second) {
  scp_fld_disp_all(0);
  if (Player1) scp_obj_visible(Player1, 0);
  global_data_read(kStage);
  PlayBgm(kMusic);
  GameFlag &= ~u32(GAME_FLAG_KEEP);
  scp_message(first);
  scp_message(second);
  scp_message_wait();
  scp_message_close();
  scp_fade_set(10, 1, 1);
  TsWait(1);
  if (Player1) {
    scp_set_motion_init(Player1, kLying, -1, -1);
    obj_motion_set2(Player1, kLying);
  }
  scp_cam_pad_off();
  scp_cam_set(kCamAngle, 0);
  TsWait(8);
  g_track = event_cam_data;
  for (s32 k = 1; k < g_track.key_n && k < kEventCamKeyMax; ++k)
    for (s32 c = 0; c < 4; ++c) g_track.at[k][c] = g_track.at[0][c];
  scp_event_cam_start();
  scp_event_cam_set(&g_track);
  scp_event_cam_speed(0.0f);
  scp_fade_set(6, 60, 1);
  scp_fld_disp_all(1);
  if (Player1) scp_obj_visible(Player1, 1);
  come_on(zareva);
  come_on(pet);
  TsWait(kWakeFrames);
  scp_key_wait();
  scp_bed_get_up();
}

void say_laugh(s32 question, s32 laugh, _OBJECT* speaker, bool page_first) {
  if (!scp_ask(question)) return;
  if (page_first) {
    scp_message_wait();
    scp_message(0);
  }
  scp_message_motion(laugh, kLaugh, kStand, speaker, 0, 0);
}

// Steps 9 and 10: Zareva goes out of the door, the camera back, the room
// name and the player free again.
void leave_and_end(_OBJECT* zareva) {
  scp_event_cam_speed(1.0f);
  if (Player1) scp_obj_look_off(Player1, 0);
  if (zareva) {
    f32 door[1][4] = {{door_point[0], door_point[1], door_point[2], door_point[3]}};
    scp_obj_move(zareva, 1, door, kWalk, kDoorRange, ScpMoveSpeed::Walk);
    scp_map_door_open(door_point[0], door_point[1], door_point[2], 1);
    TsWait(kStepWait);
    scp_obj_move(zareva, 1, door, kWalk, 0.0f, ScpMoveSpeed::Walk);
    if (zareva != Player1) leave_map(zareva);
  }
  scp_event_cam_speed(-1.0f);
  TsWait(f2i_sat(g_track.end_frame));
  scp_event_cam_end(0);
  scp_cam_set(kCamAngle, 0);
  scp_cam_pad_on();
  scp_roomname_disp_switch(1);
  scp_roomname_disp(0);
  if (Player1) _scp_event_end_ex(Player1, nullptr);
  func_flag = 0;
}

void run_events() {
  if (g_events_checked) return;
  g_events_checked = true;
  if (ending_due()) {
    event_ending();
    flag_bit_set(kFlagEnded);
  } else if (!flag(kFlagOpened)) {
    event_opening();
    flag_bit_set(kFlagOpened);
  }
}
}  // namespace

void event_opening() {
  _OBJECT* zareva = scp_find_object(kNameZareva);
  _OBJECT* pet = scp_find_object(kNamePet);
  wake(zareva, pet, 1, 2);
  if (zareva) {
    scp_talk_pose(zareva);
    say_laugh(134, 135, zareva, false);
    scp_message(136);
    scp_page_end();
    scp_say_motion(137, kNod, zareva);
    for (s32 m : {138, 139, 140}) scp_message(m);
    scp_page_end();
    scp_obj_turn(zareva, door_point, kTurnFrames);
    const s32 a = zareva->rot[1];  // her facing after the turn to the door
    f32 step[1][4] = {{zareva->pos[0] - kStepLength * vq_sin(a), zareva->pos[1],
                       zareva->pos[2] - kStepLength * vq_cos(a), zareva->pos[3]}};
    scp_obj_move(zareva, 1, step, kWalk, 0.0f, ScpMoveSpeed::Slow);
    TsWait(kStepWait);
    scp_talk_pose(zareva);
    scp_message(141);
    scp_message_wait();
    scp_message_close();
  }
  leave_and_end(zareva);
}

void event_ending() {
  _OBJECT* zareva = scp_find_object(kNameZareva);
  if (!zareva) zareva = Player1;
  wake(zareva != Player1 ? zareva : nullptr, nullptr, 272001, 272002);
  if (zareva && zareva != Player1) scp_talk_pose(zareva);
  say_laugh(272007, 272008, zareva, true);
  scp_message(272009);
  scp_page_end();
  scp_say_motion(272010, kNod, zareva);
  scp_message(272011);
  scp_message(272012);
  scp_message_wait();
  scp_message_close();
  leave_and_end(zareva);
}

void init_func(_TsSys*) {
  g_events_checked = false;
  scp_init_bgm(0);
  leave_map(scp_find_object(kNameZareva));
  if (!flag(kFlagOpened) || flag(kFlagEndDue)) leave_map(scp_find_object(kNamePet));
  if (ending_due()) {
    event_start();
    ending_setup();
    func_flag = 2;
  } else if (!flag(kFlagOpened)) {
    event_start();
    flag_bit_set(kFlagOpening);
    func_flag = 1;
  }
}

void main_ctrl(_TsSys* task) { scp_tpl_main_ctrl(task, SCP_TEMPLATE, run_events); }

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  if (scp_story_ended()) {
    scp_party_set_del(2, 0);
    scp_party_set_del(3, 0);
    flag_bit_set(kFlagOpened);
    flag_bit_set(kFlagAlone);
  }
  scp_chara_list_read(&chara_list);
}

SCP_SIGN_FUNC(null1_func)

void null2_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (!scp_requested(self)) return;
  if (Player1) scp_obj_turn(Player1, self->pos, kTurnFrames);
  scp_message(kMsgWindow);
  scp_talk_end(self);
}

void npc101_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (scp_requested(self)) _scp_event_end_ex(self, nullptr);
}

void npc102_func(_TsSys* task) {
  _OBJECT* self = scp_talk_or_wander(task, kWanderRange);
  if (!self) return;
  scp_message(kMsgPet);
  if (!flag(kFlagPetMet)) {
    flag_bit_set(kFlagPetMet);
    scp_message(kMsgPetFirst);
  }
  scp_talk_end(self);
}

namespace {
// A row without a model at (x, z), facing angle, within talk radius r.
constexpr chara_list_tag fixture(const char* name, void (*fn)(_TsSys*), f32 x, f32 z, f32 angle, f32 r) {
  return {.uid = 0, .name = name, .type = 1, .model = -1, .func = fn, .pos = {x, 0.0f, z, angle}, .talk_r = r};
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 3,
    .model_id = {0, 3, 120},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {4.0f, 0.0f, 15.0f, 49152.0f}},
    .entry_max = 13,
    .tag = {
        fixture("ベッド1", null1_func, 4.0f, 15.0f, 0.0f, 35.0f),
        fixture("ベッド2", null1_func, 85.0f, 6.0f, 0.0f, 35.0f),
        fixture("ベッド3", null1_func, 85.0f, 20.0f, 0.0f, 35.0f),
        fixture("ベッド4", null1_func, 85.0f, 34.0f, 0.0f, 35.0f),
        fixture("ベッド5", null1_func, 85.0f, 48.0f, 0.0f, 35.0f),
        fixture("窓1", null2_func, 0.0f, -20.0f, 0.0f, 55.0f),
        fixture("窓2", null2_func, 20.0f, -20.0f, 0.0f, 55.0f),
        fixture("窓3", null2_func, 40.0f, -20.0f, 0.0f, 55.0f),
        fixture("窓4", null2_func, 60.0f, -20.0f, 0.0f, 55.0f),
        fixture("窓5", null2_func, 80.0f, -20.0f, 0.0f, 55.0f),
        fixture("窓6", null2_func, 100.0f, -20.0f, 0.0f, 55.0f),
        {.uid = 1, .name = kNameZareva, .type = 1, .model = 1, .func = npc101_func, .pos = {24.0f, 0.0f, 20.0f, 16384.0f},
         .talk_r = -1.0f},
        {.uid = 2, .name = kNamePet, .type = 1, .model = 2, .func = npc102_func, .pos = {12.0f, 0.0f, 36.0f, 16384.0f},
         .talk_r = 0.0f},
    },
};

SCP_SCENE_ENTRY()
