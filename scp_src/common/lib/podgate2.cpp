// Pod gate 2: the pod station. The party boards the pod (its departure
// animation with the sound cues), two movies play and the journey lands at
// the destination's station, where the party arrives in the pod and walks
// out to the destination's gate 1.
#include "base/dev_line.h"
#include "platform/snd_if.h"
#include "scp_src/common/scene.h"
#include "script/scp_pod.h"
#include "script/scp_state.h"

namespace {
// The station scene serves both ends of a ride, and the flags tell which. With flag 18 the init
// function loads the departure map and podgate2_func runs boarding; otherwise, with flag 19, it
// loads the arrival map and runs arrival. Both work in step with the cue routine: they set
// pod_check_flag to 1 or 2 to start it, and it answers through pod_check_sound or by setting
// pod_check_flag back to 0. Boarding trades flag 18 for 19, so that the next station plays the
// arrival.
constexpr u32 kFlagToBoard = 18, kFlagByPod = 19;
constexpr s32 kGate1Link = 65;

// Waits until n frames have passed since t.
void wait_until(u32 t, u32 n) {
  // The unsigned difference stays right when the counter wraps. With t 100, n 150 and the counter
  // at 180, 80 frames have passed and 70 are waited; a time already passed waits for nothing.
  const u32 elapsed = FrameCtrlCount - t;
  if (n > elapsed) TsWait(s32(n - elapsed));
}

void wait_init() {
  while (MainFuncInitFlag != 1) TsWait(1);
}

void event_camera(_EVENT_CAM_DATA* track) {
  scp_event_cam_copykey(track, 0);
  scp_event_cam_start();
  scp_event_cam_set(track);
  scp_event_cam_speed(1.0f);
}

void point(f32 (&dst)[1][4], const f32 src[4]) {
  for (s32 c = 0; c < 4; ++c) dst[0][c] = src[c];
}

// A destination the table lacks: the party stays, in view.
void stay(const char* what) {
  // Reached after the cues may have hidden the party and, in boarding, after the screen went dark,
  // so view, camera and control are all given back here. The callers clear flag 19 first, or
  // podgate2_func would take the party for arriving.
  gh_dev_line("podgate2_func: no %s for this journey; the party stays", what);
  scp_obj_visible(Player1, 1);
  scp_obj_visible_party(Player1, 1);
  scp_event_cam_end(1);
  scp_fade_set(6, 30, 0);
  scp_cam_pad_on();
  _scp_event_end_ex(Player1, nullptr);
}

void boarding(u32 t) {
  wait_init();
  scp_event_mode_set(Player1);
  flag_bit_clr(kFlagToBoard);
  flag_bit_set(kFlagByPod);
  // Starts the departure cues in podgate2_sub_func. Without it the waits for pod_check_sound below
  // would not end.
  pod_check_flag = 1;
  scp_subfld_flag(pod_fld, 1, 1);
  f32 p[1][4];
  point(p, move_pos[0]);
  scp_obj_move(Player1, 1, p, OBJ_MOTNUM_RUN, 0.0f, ScpMoveSpeed::Walk);
  wait_until(t, 150);
  wait_until(t, 180);
  event_camera(&event_cam_data_00);
  while (pod_check_sound != 1) TsWait(1);
  // Mark 1 comes from the cue at animation frame 280.
  TsWait(25);
  // The row is handed on with the player's present facing as its fourth element; this changes the
  // shared move_pos.
  move_pos[1][3] = f32(Player1->rot[1]);
  scp_elv_move_party_remodel2(move_pos[1], 0, 1);
  while (pod_check_sound != 2) TsWait(1);
  // Mark 2 comes from the cue at frame 625, which also hides the party.
  TsWait(30);
  wait_until(t, 270);
  StopBgm(30);
  StopAllSe(30);
  scp_stop_stage_se();
  scp_fade_set(10, 30, 0);
  while (!scp_fade_is_end()) TsWait(1);
  scp_subfld_flag(pod_fld, 0, 1);
  const s32 here = scp_get_pod_dest_now_map_gate2();
  // The first movie belongs to this station, the second to the next one; either is left out when
  // the table has none.
  if (const char* m = scp_get_pod_dest_movie_up(here)) scp_movie_play(m, 0, 7);
  const s32 next = scp_pod_get_next(0);
  if (const char* m = scp_get_pod_dest_movie_down(next)) scp_movie_play(m, 0, 7);
  const char* dest = scp_get_pod_dest_map_gate2(next);
  if (!dest) {
    flag_bit_clr(kFlagByPod);
    stay("station");
    return;
  }
  scp_map_jump(dest, 0);
}

void arrival(u32 t) {
  wait_init();
  scp_event_mode_set(Player1);
  pod_check_flag = 2;
  scp_subfld_flag(pod_fld, 1, 1);
  event_camera(&event_cam_data_01);
  wait_until(t, 120);
  wait_until(t, 150);
  while (pod_check_flag != 0) TsWait(1);
  // The cue routine cleared pod_check_flag once the last arrival cue, at frame 280, was passed.
  // The cue at 220 has shown the party by then.
  TsWait(60);
  f32 p[1][4];
  point(p, move_pos[0]);
  scp_obj_move(Player1, 1, p, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Creep);
  scp_event_cam_end(1);
  point(p, move_pos[2]);
  scp_obj_move(Player1, 1, p, OBJ_MOTNUM_RUN, 0.0f, ScpMoveSpeed::Walk);
  const char* gate1 = scp_get_pod_dest_map_gate1(scp_get_pod_dest_now_map_gate2());
  if (!gate1) {
    flag_bit_clr(kFlagByPod);
    stay("gate");
    return;
  }
  // Flag 19 is still set, and gate 1 needs it to walk the party out.
  scp_map_jump(gate1, kGate1Link);
}
}  // namespace

SCP_LIB chara_list_tag podgate2_entry = {
    .uid = 1400, .name = "PODGATE2", .type = 1, .model = -1, .func = podgate2_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
SCP_LIB chara_list_tag podgate2_sub_entry = {
    .uid = 1401, .name = "PODGATE2_SUB", .type = 1, .model = -1, .func = podgate2_sub_func,
    .pos = {0.0f, 0.0f, 30.0f, 0.0f}, .talk_r = -1.0f};
// Same uids and names as the ordinary pair but other functions, so a scene's list takes one pair
// or the other.
SCP_LIB chara_list_tag podgate2_sp_entry = {
    .uid = 1400, .name = "PODGATE2", .type = 1, .model = -1, .func = podgate2_sp_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
SCP_LIB chara_list_tag podgate2_sp_sub_entry = {
    .uid = 1401, .name = "PODGATE2_SUB", .type = 1, .model = -1, .func = podgate2_sp_sub_func,
    .pos = {0.0f, 0.0f, 30.0f, 0.0f}, .talk_r = -1.0f};

SCP_LIB _SCP_SUBFLD* pod_fld = nullptr;
SCP_LIB _SCP_SUBFLD* pod_fld2 = nullptr;
// 1 while the departure cues run, 2 for the arrival cues, 0 when there is nothing to play or the
// last cue has passed.
SCP_LIB s32 pod_check_flag = 0;
SCP_LIB s32 pod_check_sound = 0;

SCP_LIB void scp_chara_list_add_podgate2(struct chara_list* list) {
  scp_chara_list_add(list, -1, &podgate2_entry);
  scp_chara_list_add(list, -1, &podgate2_sub_entry);
}

SCP_LIB void scp_chara_list_add_podgate2_sp(struct chara_list* list) {
  scp_chara_list_add(list, -1, &podgate2_sp_entry);
  scp_chara_list_add(list, -1, &podgate2_sp_sub_entry);
}

SCP_LIB void scp_init_func_podgate2() {
  scp_fld_disp_name(podgate2_anime, 0);
  if (!Player1) return;
  // Flag 18 is tested before 19, in the same order as in podgate2_func, so the map loaded matches
  // the script that runs.
  if (flag_bit(kFlagToBoard)) {
    pod_fld = scp_subfld_entry(podgate2_map[0]);
    scp_subfld_flag(pod_fld, 0, 0);
    scp_pod_party_row();
  } else if (flag_bit(kFlagByPod)) {
    pod_fld = scp_subfld_entry(podgate2_map[1]);
    scp_subfld_flag(pod_fld, 0, 0);
    scp_obj_visible(Player1, 0);
    scp_obj_visible_party(Player1, 0);
    // The party waits hidden 30 short of the pod point along z, until a cue shows it.
    const f32 x = move_pos[1][0], y = move_pos[1][1], z = move_pos[1][2] - 30.0f;
    for (s32 k = 0; k <= 3; ++k)
      if (_OBJECT* m = scp_find_object_party(Player1, k)) scp_obj_posi(m, 0, x, y, z);
    scp_sib_msgset(0);
  }
  scp_event_mode_set(Player1);
  scp_cam_pad_off();
}

SCP_LIB void podgate2_func(_TsSys* task) {
  if (!scp_task_obj(task) || !Player1 || scp_end_when_requested(task)) return;
  const u32 t = FrameCtrlCount;
  if (flag_bit(kFlagToBoard)) boarding(t);
  else if (flag_bit(kFlagByPod)) arrival(t);
}

SCP_LIB void scp_podgate2_sp_message() {
  if (!flag_bit(1205) || !flag_bit(1193)) return;
  // A yes makes scp_pod_offer set flag 18, the flag for boarding; 1237 marks the introduction as
  // heard.
  scp_pod_offer({1237, 803114, 803115, 803116, 803117, 803119});
}
