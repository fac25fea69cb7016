// The talking characters of the sample scene tst01, east of the sliding
// ground and west of the map's doors (x 61..104, z 8..24, and the sign on the
// ramp), added by read_main through tst01_talk_rows(): Nel in the sample,
// all of them in its test module tst01t; each script prints
// the steps a test cannot see in the transcript ("tst01 ..." lines):
//   ネル (uid 106): friend 7, her point set to 3 so her hearts show; the
//       sample talk: slot 12 set, a page waited for, a centred page sent, a
//       page with its last line right-aligned, a yes/no, a three-word list,
//       the close. Flag 1303.
//   商人 (uid 107): the first talk pays 500 and gives a ミネラルウォーター
//       (flag 1304); later talks only speak.
//   旅人 (uid 108): after its talk character 2 joins the party and this
//       character walks behind the leader as its last follower (flag 1305).
//   写真家 (uid 109): takes the camera over a three-key track, fades out and
//       in, then shows a picture while its message stands.
//   漁師 (uid 110): the talk pose (heads first, bodies beyond 80 degrees).
//   座る人 (uid 111): seated in motion 104 (eyes closed, no shadow); its talk
//       turns the player only.
//   通行人 (uid 112): never talked to; looks at the player while it is near.
//   映写技師 (uid 113): plays the disc's short movie, skippable.
//   看板 (uid 114): a sign without a model: the player turns to it, two
//       messages.
//   子供 (uid 115): a small character (model word 120): its body turns, its
//       head never does.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "tests/support/scenes/tst01_parts.h"
#include "script/scp_camera.h"
#include "script/scp_event.h"
#include "script/scp_fade.h"
#include "script/scp_state.h"
#include "ui/scp_msg.h"
#include "ui/scp_picture.h"

namespace {
constexpr u32 kFlagNel = 1303, kFlagPaid = 1304, kFlagJoined = 1305;
constexpr s32 kNel = 7;           // her friend id
constexpr s32 kTraveller = 2;     // the character who joins
constexpr s32 kSmallWord = 120;   // a small character's model word
constexpr s32 kSeated = 104;      // the seated motion (eyes closed)
constexpr f32 kLookNear = 40.0f;  // 通行人 looks at a player this near
constexpr f32 kGoneFar = 40.0f;   // a follower this far from its place has left it

_OBJECT* self_of(_TsSys* task) { return static_cast<_OBJECT*>(task->work); }
bool requested(const _OBJECT* self) { return self && (self->stat & OBJ_STAT_EVENT); }
void face_player(_OBJECT* self) {
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
}

// The opening of a talk that goes on without the window: the character
// faces the player, its message is typed out, and the window closes on the
// next press.
void say_first(_OBJECT* self, s32 msg) {
  face_player(self);
  scp_message(msg);
  scp_message_wait();
  scp_message_close();
}

void nel_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!requested(self)) return;
  face_player(self);
  scp_friend_point_set(kNel, 3);
  scp_message_val_int_set(12, 5);
  scp_message(480001);
  scp_message_wait();
  scp_message_center(480002);
  scp_message_send_wait();
  scp_message_pro(480003, 0x80);
  scp_message_wait();
  scp_message(480004);
  scp_message_YN();
  scp_message(480005);
  scp_message_select("あかい　さお", "あおい　さお", "きいろい　さお", nullptr, nullptr, nullptr, nullptr);
  scp_message_close();
  flag_bit_set(kFlagNel);
  _scp_event_end_ex(self, nullptr);
}

void trader_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!requested(self)) return;
  face_player(self);
  if (flag_bit(kFlagPaid)) {
    scp_message(990107);
  } else {
    scp_message(990106);
    scp_money_calc(500);
    scp_item_calc("ミネラルウォーター", 1);
    flag_bit_set(kFlagPaid);
  }
  _scp_event_end_ex(self, nullptr);
}

// The talk ends first (the traveller turns back to its list facing), then
// it joins: character 2 in the party, this object its last follower, the
// trail rebuilt from where the party stands.
void traveller_func(_TsSys* task) {
  static bool followed = false;
  _OBJECT* self = self_of(task);
  if (!self) return;
  if (flag_bit(kFlagJoined) && !followed && (self->stat & OBJ_STAT_PARTY)) {
    const auto* tag = static_cast<const chara_list_tag*>(self->scp_tbl);
    const f32 dx = self->pos[0] - tag->pos[0], dz = self->pos[2] - tag->pos[2];
    followed = dx * dx + dz * dz > kGoneFar * kGoneFar;
    if (followed) printf("tst01 traveller follows the leader");
  }
  if (!requested(self)) return;
  face_player(self);
  scp_message(990108);
  _scp_event_end_ex(self, nullptr);
  if (flag_bit(kFlagJoined)) return;
  flag_bit_set(kFlagJoined);
  scp_party_set_add(kTraveller, 0);
  scp_party_move_insert(self);
  scp_party_move_reset();
}

// Eye keys sweeping west to east north of the field, high in the middle,
// looking along the line z 20 towards the rows; the track's own fov.
_EVENT_CAM_DATA g_sweep = {
    0.0f, 60.0f, 20.0f, 3,
    {{0, -40, -40, 0}, {50, -60, -50, 0}, {110, -40, -40, 0}},
    {{30, -10, 20, 0}, {50, -5, 20, 0}, {75, -10, 20, 0}},
    {{20, 0, 0, 0}, {20, 0, 0, 0}, {20, 0, 0, 0}},
};

void fade_and_wait(s32 type) {
  scp_fade_set(type, 20, 0);
  while (!scp_fade_is_end()) TsWait(1);
}

void photographer_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!requested(self)) return;
  say_first(self, 990109);
  scp_cam_pad_off();
  scp_event_cam_start();
  g_sweep.frame = 0.0f;
  scp_event_cam_set(&g_sweep);
  while (g_sweep.frame < g_sweep.end_frame) TsWait(1);
  scp_event_cam_end();
  scp_cam_pad_on();
  fade_and_wait(10);
  fade_and_wait(6);
  const s32 pic = scp_picture_set("test01.tpl", 250, 160, 256, 256, 0, 0, 128, 128);
  scp_message(990110);
  scp_message_wait();
  scp_key_wait();
  scp_picture_off(pic);
  _scp_event_end_ex(self, nullptr);
}

// The talk pose: both parties turn towards each other, heads first; the
// character's former motion comes back at the end.
void pose_talk(_OBJECT* self, s32 msg) {
  s32 ex = 0, ex2 = 0;
  _scp_obj2_talk_ex(Player1, self, 15, 5, &ex, &ex2, 102, 102, 0, 0);
  scp_message(msg);
  _scp_event_end_ex(self, &ex2);
}

void fisher_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (requested(self)) pose_talk(self, 990111);
}

void seated_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!self) return;
  if (self->motnum != kSeated && !requested(self)) {
    obj_motion_set(self, kSeated);
    scp_set_motion_init(self, kSeated, -1, -1);  // eyes closed, no shadow
  }
  if (!requested(self)) return;
  pose_talk(self, 990112);
  printf("tst01 seated in motion %d shadow %d", self->motnum, (self->stat & OBJ_STAT_SHADOW) ? 1 : 0);
}

void passer_func(_TsSys* task) {
  static bool looking = false;
  _OBJECT* self = self_of(task);
  if (!self || !Player1) return;
  const f32 dx = Player1->pos[0] - self->pos[0], dz = Player1->pos[2] - self->pos[2];
  const bool near = dx * dx + dz * dz < kLookNear * kLookNear;
  if (near && !looking) {
    scp_obj_look_obj(self, Player1, 0, 15, 0);
    printf("tst01 passer looks at the player");
  }
  if (!near && looking) {
    scp_obj_look_off(self, 4);
    printf("tst01 passer looks ahead");
  }
  looking = near;
}

void projectionist_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!requested(self)) return;
  say_first(self, 990113);
  scp_movie_play("movie/scene022_01.thp", 1, 0);
  scp_message(990114);
  _scp_event_end_ex(self, nullptr);
}

void sign_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!requested(self)) return;
  if (Player1) scp_obj_turn(Player1, self->pos, 15);
  scp_message2(990115, 990116);
  _scp_event_end_ex(self, nullptr);
}

void child_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (requested(self)) pose_talk(self, 990117);
}

struct Row {
  s32 model;  // model word, -1 none
  chara_list_tag tag;
};

// Two rows east of the sliding ground (x 40..60) and west of the map's
// doors at x 95 and 105: the north one (z 8) faces north and is talked to
// from the open ground north of it; the south one (z 24) faces south and is
// talked to from the path along the south wall, which stays free, as does
// the way north over the ramp at x 115, where the sign (no model, not
// solid) stands.
Row g_rows[] = {
    {kSampleWord1, {.uid = 106, .name = "ネル", .type = 1, .func = nel_func, .pos = {64.0f, 0.0f, 8.0f, 0.0f}}},
    {kSampleWord2, {.uid = 107, .name = "商人", .type = 1, .func = trader_func, .pos = {75.0f, 0.0f, 8.0f, 0.0f}}},
    {kSampleWord1, {.uid = 108, .name = "旅人", .type = 1, .func = traveller_func, .pos = {86.0f, 0.0f, 8.0f, 0.0f}}},
    {kSampleWord1, {.uid = 112, .name = "通行人", .type = 1, .func = passer_func, .pos = {61.0f, 0.0f, 16.0f, 16384.0f},
         .talk_r = -1.0f}},
    {kSampleWord2, {.uid = 109, .name = "写真家", .type = 1, .func = photographer_func, .pos = {62.0f, 0.0f, 24.0f, 32768.0f}}},
    {kSampleWord1, {.uid = 110, .name = "漁師", .type = 1, .func = fisher_func, .pos = {72.0f, 0.0f, 24.0f, 16384.0f}}},
    {kSampleWord2, {.uid = 111, .name = "座る人", .type = 1, .func = seated_func, .pos = {82.0f, 0.0f, 24.0f, 32768.0f}}},
    {kSampleWord2, {.uid = 113, .name = "映写技師", .type = 1, .func = projectionist_func, .pos = {92.0f, 0.0f, 24.0f, 32768.0f}}},
    {kSmallWord, {.uid = 115, .name = "子供", .type = 1, .func = child_func, .pos = {102.0f, 0.0f, 24.0f, 32768.0f}}},
    {-1, {.uid = 114, .name = "看板", .type = 1, .func = sign_func, .pos = {110.0f, -15.0f, 16.0f, 0.0f}}},
};
}  // namespace

// Nel, the first row, alone in the sample; every row in the test module.
void tst01_talk_rows() {
#ifdef TST01_TEST_ROWS
  for (Row& r : g_rows) scp_chara_list_add(&chara_list, r.model, &r.tag);
#else
  scp_chara_list_add(&chara_list, g_rows[0].model, &g_rows[0].tag);
#endif
}
