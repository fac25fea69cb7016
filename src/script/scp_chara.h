// The character list of a scene module and the runtime operations that read
// it and build the scene from it (script/scp_chara.cpp). See docs/scenes.md.
#pragma once
#include "script/scp_hover.h"
#include <cstddef>
#include "base/types.h"
#include "script/scp_camera.h"
#include "script/scp_event.h"

struct _TsSys;
struct _OBJECT;
struct _OBJ_TRAIL;
using ScpFunc = void (*)(_TsSys*);

// One character of a scene: the player's entry, an inline entry or one
// added at run time.
struct chara_list_tag {
  s32 uid;
  const char* name;
  s32 type;   // 0 no object, 1 normal, 2 no floor fit, 3 wide talk height, 4 no floor fit and shadow 256
  s32 model;  // slot of the list's model_id, -1 none
  ScpFunc func;
  alignas(16) f32 pos[4];  // x, y, z, facing (65536 a turn) as a float
  f32 talk_r;
  s32 pad[3];
  s32 wander_proc;
  s16 wander_time, wander_time2;
  s32 pad2[2];
  alignas(16) f32 wander_pos[4];
};
static_assert(sizeof(chara_list_tag) == 96 && alignof(chara_list_tag) == 16);
static_assert(offsetof(chara_list_tag, uid) == 0 && offsetof(chara_list_tag, name) == 8 &&
              offsetof(chara_list_tag, type) == 16 && offsetof(chara_list_tag, model) == 20 &&
              offsetof(chara_list_tag, func) == 24 && offsetof(chara_list_tag, pos) == 32 &&
              offsetof(chara_list_tag, talk_r) == 48 && offsetof(chara_list_tag, pad) == 52 &&
              offsetof(chara_list_tag, wander_proc) == 64 && offsetof(chara_list_tag, wander_time) == 68 &&
              offsetof(chara_list_tag, wander_time2) == 70 && offsetof(chara_list_tag, pad2) == 72 &&
              offsetof(chara_list_tag, wander_pos) == 80);

// Table sizes; a model word or an entry is taken only while the count + 1
// stays below CHARA_LIST_MAX, so at most CHARA_LIST_LIMIT of each.
inline constexpr s32 CHARA_LIST_MAX = 64;
inline constexpr s32 CHARA_LIST_LIMIT = CHARA_LIST_MAX - 1;
struct chara_list {
  s32 model_max;
  s32 model_id[CHARA_LIST_MAX];
  chara_list_tag pc;
  s32 entry_max;
  chara_list_tag tag[CHARA_LIST_MAX];
  chara_list_tag* tag_add[CHARA_LIST_MAX];
  s32 tag_add_flag[CHARA_LIST_MAX];
};

// The running module's list (set by scp_chara_list_entry).
extern chara_list* CurrentScene;
// The leader's follower trail (its scp_work).
extern _OBJ_TRAIL pc_work;
// The scene's music and ambient sound from its map-flag row (-1 none).
extern s32 stage_bgm_no;
// The local floor name of the scene's map (the path's last component).
extern char current_floor[32];

// Registers an entry added at run time (from read_main): its model word
// (-1 none) takes a slot of model_id, the entry an index; a full table gives
// two debug lines. An entry added again keeps its index and slot and only
// records whether it came during the preload (tag_add_flag 1) or not (2).
void scp_chara_list_add(chara_list* list, s32 model, chara_list_tag* tag);
// Reads the scene's map and starts the loads of its models and the party.
// Called from read_main (a loading task).
void scp_chara_list_read(chara_list* list);
// Builds the scene from the list: the runtime tasks, the party, the
// leader's script task, the entries and their script tasks, the camera.
// Called once from the scene's main task (it yields).
void scp_chara_list_entry(chara_list* list);
// One character object from an entry (task code: the model may still be
// loading): null for type 0, or when no object could be made.
_OBJECT* scp_chara_entry(s32 model_word, chara_list_tag* tag, s32 index);
// GameFlag 0x80000: the scene is being entered from a loaded save.
u32 scp_load_check();
// Prepares obj for motion mot: eyes and shadow by the motion's defaults
// (eye, shadow -1) or as given, the body turn after a look (166), the
// smaller seat of a few characters (107). Task code for 166.
void scp_set_motion_init(_OBJECT* obj, s32 mot, s32 eye, s32 shadow);
// The seat's smaller collision of the characters that have one (motion 107).
void scp_seat_shrink(_OBJECT* obj);
// The object-data id of a model word (word 0: the party leader's model).
s32 scp_model_word_id(s32 word);
// The scene's module goes: CurrentScene and every object's scp_tbl, which
// point into its data, are cleared.
void scp_chara_list_release();
