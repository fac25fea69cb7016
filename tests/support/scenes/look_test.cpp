// Scene module for the tests of heads, talk poses, placement, find and the
// movie ("scp_src/tslook"): on the sample field a party of two and a
// character named "npc1" (with a small prop beside it); the main task calls
// each operation in turn through the export list and prints what it saw
// (the trace takes module prints). One talk is recorded for the transcript,
// with a message. The movie plays twice: through, then skipped by the
// decide button.
#include <cstdio>
#include "engine/vq_gs_mdl.h"
#include "engine/mainloop.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/transcript.h"
#include "ui/scp_msg.h"
#include "script/scp_chara.h"
#include "script/scp_find.h"
#include "script/scp_look.h"
#include "script/scp_place.h"
#include "script/scp_talk.h"

namespace {
constexpr int kSetUp = 20;
const f32 kPcAt[4] = {10, -5, 20, 1};
const f32 kNpcAt[4] = {10, -5, -20, 1};
const f32 kPropAt[4] = {30, -5, -20, 1};
chara_list_tag npc_tag;
s32 ex1, ex2;

void read_main() {}

// What a task sees: frames pass with TsWait only.
void wait(int n) {
  for (int i = 0; i < n; ++i) TsWait(1);
}
int facing(const _OBJECT* o) { return o->rot[1] & 0xFFFF; }
void log_pose(const char* step, const _OBJECT* pc, const _OBJECT* npc) {
  printf("tslook %s frame %u pc %d facing %d npc %d facing %d", step, FrameCount2, pc->motnum, facing(pc),
         npc->motnum, facing(npc));
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  wait(kSetUp);
  map_fld_read("map/test/t01/t01", 0, 0);
  map_fld_set();
  _OBJECT* pc = obj_create_set(2000, 2001, 0, kPcAt, 0x8000);
  _OBJECT* follower = obj_create_set(2000, 2002, 0, kPcAt, 0x8000);
  _OBJECT* npc = obj_create_set(7, 2003, 1, kNpcAt, 0x8000);
  _OBJECT* prop = obj_create_set(8, 2003, 1, kPropAt, 0);
  if (!pc || !follower || !npc || !prop) {
    printf("tslook no objects");
    for (;;) TsWait(1);
  }
  pc->stat |= 0x348002E;
  follower->stat |= 0x2480026;
  Player1 = pc;
  trace_camera_set(pc);  // the follow camera on the player
  npc_tag.name = "npc1";
  npc_tag.uid = 7;
  npc->scp_tbl = &npc_tag;
  _OBJECT* const all[] = {pc, follower, npc, prop};
  for (_OBJECT* o : all) obj_motion_set(o, OBJ_MOTNUM_STAND);
  scp_party_posi_row_ex(kPcAt, 1.0f);
  TsWait(1);

  printf("tslook find %d %d %d %d %d", scp_find_object("npc1") == npc, scp_find_object_party(pc, 0) == pc,
         scp_find_object_party(pc, 1) == follower, scp_find_object_party(pc, 2) == nullptr,
         scp_find_object_pc_id(GameEnv.party_id[0]) == pc);
  printf("tslook motdef %d %d %d", scp_get_motdef_eye_close(104), scp_get_motdef_eye_close(101),
         scp_get_motdef_shadow_off(190));

  // The talk: back to back, heads first, then both bodies.
  transcript_talk_begin(npc_tag.name, npc_tag.uid);
  obj_motion_set(npc, 204);
  const u32 start = FrameCount2;
  _scp_obj2_talk_ex(pc, npc, 15, 5, &ex1, &ex2);
  const u32 took = FrameCount2 - start;
  printf("tslook talk took %u ex %d %d", took, ex1, ex2);
  log_pose("posed", pc, npc);
  scp_message2(999302, 999302);
  transcript_talk_end(npc_tag.name, npc_tag.uid);

  // Heads and eyes: a look 45 degrees aside tilted up, eyes closed.
  scp_obj_eye(npc, 2);
  const f32 aside[4] = {npc->pos[0] - 40.0f, npc->pos[1], npc->pos[2] + 40.0f, 1.0f};
  scp_obj_look_pos(npc, aside, 1, 6, 20);
  wait(14);
  printf("tslook head frame %u %d %d", FrameCount2, npc->mdl->head_rot[0], npc->mdl->head_rot[1]);
  scp_obj_head_rot(npc, -30, 4, 1);
  scp_obj_look_obj(npc, pc, 0, 5, 0);
  wait(10);
  scp_obj_look_off(npc, 4);
  scp_obj_look_obj(pc, nullptr, 0, 4, 0);
  scp_obj_eye(npc, -1);

  // Body turns and the one-sided poses.
  scp_obj_turn(npc, kPropAt, 8);
  log_pose("turned", pc, npc);
  scp_obj_turn2(npc, 0x8000, 8);
  log_pose("turned2", pc, npc);
  scp_obj_talk_every(npc, pc, 15, 0);
  scp_pos_talk_every(npc, kPropAt, 15, 1);
  scp_obj_talk_every(npc, pc, 15, 2);
  scp_obj_talk_every(npc, pc, 15, 3);
  _scp_obj_talk(npc, pc, 8, 1);
  _scp_pos_talk(npc, kNpcAt, 8, 0);
  log_pose("every", pc, npc);

  // Placement, motions, zones, heights.
  scp_obj_posi(npc, 0x8000, kNpcAt[0], kNpcAt[1], kNpcAt[2]);
  scp_obj_set_hit_range(npc, 5.0f);
  scp_obj_talk_set(npc, 25.0f, 90.0f);
  obj_motion_set(npc, 204);
  scp_obj_set_motnum(npc);
  obj_motion_set(npc, 101);
  scp_obj_get_motnum(npc);
  f32 top[4] = {}, box[4] = {};
  const s32 got_top = scp_obj_get_head_height(top, npc, 0), got_box = scp_obj_get_head_height(box, npc, 1);
  printf("tslook motions %d %d height %d %.1f %d %.1f", scp_obj_mot_check(npc, 204), stock_motnum, got_top,
         double(top[1]), got_box, double(box[1]));
  const f32 row[4] = {10, -5, 0, 0};
  scp_party_posi_row_ex(row, 0.5f);
  wait(2);
  printf("tslook row frame %u", FrameCount2);
  scp_obj_set_alpha(pc, 2, 1.0f);
  scp_obj_set_alpha(pc, 3, 5.0f);
  scp_obj_set_alpha(pc, 4, 5.0f);
  scp_obj_set_alpha(nullptr, 2, 1.0f);
  scp_obj_set_alpha(npc, 0, 4.0f);
  scp_obj_set_alpha(npc, 1, 4.0f);
  const s32 flew = scp_obj_get_anim(prop, kNpcAt, 2.0f, 0);
  printf("tslook alpha %.2f %.2f anim %d scale %.1f", double(follower->color[3]), double(npc->color[3]), flew,
         double(prop->scale[0]));

  // Switches.
  scp_obj_visible(prop, 0);
  scp_obj_outline(npc, 1);
  scp_obj_shadow(npc, 0);
  scp_obj_floor(npc, 1);
  scp_obj_wall(npc, 1);
  scp_obj_chit(npc, 0);
  scp_obj_far_fadeout(npc, 500.0f);
  scp_obj_visible_party(pc, 0);
  printf("tslook switches %x %x", npc->stat & 0x8002Fu, follower->stat & 1u);
  scp_obj_visible_party(pc, 1);
  scp_obj_outline(npc, 0);

  // The movie: played through, then skipped.
  for (int i = 0; i < 2; ++i) {
    const s32 skipped = scp_movie_play("movie/scene022_01.thp", 1, 0);
    printf("tslook movie %d frame %u", skipped, FrameCount2);
  }
  printf("tslook done visible %d", int(pc->stat & 1u));
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
