// The enemy book's 3D viewer, menu page 39: a known enemy as a turning
// model in its idle motion with a panel of its data; left and right step
// through the known entries while the models load in loader tasks of
// control group 1. init_menu_39 is declared in menu/ruv_if.h.
#pragma once
#include "base/types.h"
#include "game/cam.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;
struct _OBJECT;
struct _PS2_MODEL;
struct _PS2_MOTION_LIST;
struct _RESOURCE_WORK;

inline constexpr s32 RUV_39_OBJ_ID = 99999;      // the viewer's field object
inline constexpr s32 RUV_39_MOTIONS = 3072;      // numbers of its motion list
inline constexpr s32 RUV_39_NAME = 16;           // bytes of a motion name

// The shown enemy's model record; in one block with an object-data pack
// behind it (the object's data).
struct RUV_39_MDL {
  f32 pos[4];
  s32 n;    // motion names in list
  s32 now;
  char list[64][RUV_39_NAME];
  s32 opt[16];
  s32 motnum[16];
  _OBJECT* obj;
  _PS2_MODEL* mdl;
  _PS2_MOTION_LIST* mol;
  void* mdl_data;           // the model entry in the pack
  _RESOURCE_WORK* eff_res;  // the registered effect pack, or null
  s32 mopt;
  s32 mid;
  f32 motlink_spd;
  // Ours: the pack entries the stack record hands over, with their sizes.
  void* mot_data;
  s32 mdl_size, mot_size;
  void* eff_data;
  s32 eff_size;
};

struct RUV_39_WORK {
  _RUV_WORK* w;
  f32 alpha_scale;
  RUV_39_MDL* inf;
  _OBJECT* obj;
  void* data[3];  // 0: the decoded pack of the enemy shown
  _CAMERA cam;
  f32 pos[4];
  _EASY_SPR* spr_ctrl[5];
  _EASY_FNT* fnt_ctrl[17];
  _EASY_LINE* line_ctrl[1];
  char fnt_data[6][32];
  _TsSys* tp;
  s32 cnt;
  s32 smf;
  // Ours: the state, the book's rows, what the page changed and restores.
  s32 proc;
  s32 count;
  _PRIM_LIST* old_prim;
  bool built;   // 2D list and effect scene taken over
  bool pushed;  // the camera pushed
  char text[3][33];  // name and the two item names
};

// The loader's work; w is null once the page has gone.
struct RUV_39_READ_WORK {
  s32 no;
  s32 cancel;
  s32 cnt;
  RUV_39_WORK* w;
};

extern const _EASY_SPR_TBL spr_tbl_39[5];
extern const _EASY_FNT_TBL fnt_tbl_39[17];
extern const _EASY_LINE_TBL line_tbl_39[1];
extern const s32 slide_part_no_39[3];

void ctrl_menu_39(_TsSys* tp);
void draw_menu_39(_TsSys* tp);
void dest_menu_39(_TsSys* tp);
// The first frame: effect scene, 2D list, camera, loader, objects, state 2.
void ruv_39_build(RUV_39_WORK* p);
// The fixed light and the fog switched off (every frame).
void ruv_39_light();
// The camera fitted to entry n's row (nothing without an enemy row); a
// scale of 0 or not finite counts as 1.
void ruv_39_camera_fit(RUV_39_WORK* p, s32 n);
// One frame of state 4: true after cancel (sound 79, the model released).
bool ruv_39_input(RUV_39_WORK* p);
// The model shown and every loader let go of; pending reads cancelled.
void ruv_39_release(RUV_39_WORK* p);
// The record, object and pack shown freed (the pack by a delayed free).
void ruv_39_release_shown(RUV_39_WORK* p);
void update_ruv_39_info(RUV_39_WORK* p);
// The next known enemy entry from `now` in steps of change (+1 or -1),
// wrapping within 1 .. row count; `now` after a round without one.
s32 get_next_book_enemy(s32 now, s32 change);

// The model loader (control group 1), started for entry no.
void ruv_39_obj_read_start(RUV_39_WORK* p, s32 no);
void ruv_39_obj_read_ctrl(_TsSys* tp);
// Every loader of the page cancelled and cut loose from it.
void ruv_39_obj_read_cancel_all(RUV_39_WORK* p);
s32 ruv_39_loaders_alive();  // tests
// The record and object of entry no from a decoded pack (null without a
// model); the pack's extent is its block's file size.
RUV_39_MDL* ruv_39_obj_entry(void* pack, s32 no);
RUV_39_MDL* ruv_2d_obj_entry(RUV_39_MDL* rec, const f32 pos[4], s32 rot, s32 id, s32 opt);
// A record's model, motion list, effect resource, object and block freed.
void ruv_39_obj_free(RUV_39_MDL* rec);
