// The character list of a scene module and the runtime operations that read
// it and build the scene from it (script/scp_chara.cpp). See docs/scenes.md.
#pragma once
#include "base/types.h"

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

inline constexpr s32 CHARA_LIST_MAX = 64;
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

// Reads the scene's map and starts the loads of its models and the party.
// Called from read_main (a loading task).
void scp_chara_list_read(chara_list* list);
// Builds the scene from the list: the party, the leader's script task, the
// camera. Called once from the scene's main task (it yields).
void scp_chara_list_entry(chara_list* list);
// The object-data id of a model word (word 0: the party leader's model).
s32 scp_model_word_id(s32 word);
// The body of every script task: calls the object's func_zz once a frame
// once GameFlag 0x800000 is set.
void _scp_obj_wait_func(_TsSys* task);

// STAND-INS until their units are built (script/scp_chara_stubs.cpp), each
// leaving a trace line: the talk and check search (0: no talk), the camera
// on an object, the scene's system events, and the entry steps not built
// yet (debug tasks, alternate model, elevator arrival, the inline and added
// entries).
s32 scp_pc_check_obj();
void scp_cam_obj(_OBJECT* obj, s32 mode);
void scp_start_system_event();
void scp_chara_entry_stub_tasks();
void scp_poreena_change();
void scp_chara_entry_stub_elevator(s32 arrival);
void scp_chara_entry_stub_entries(chara_list* list);
void encount_set_floor(const char* floor);
