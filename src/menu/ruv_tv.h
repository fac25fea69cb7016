// The TV programmes: the schedule kept in GameEnv (tv_info, tv_update_day),
// the channel list (menu page 21) and the player (menu page 29) with its
// episode scripts.
#pragma once
#include "base/types.h"
#include "game/cam.h"
#include "game/p_param.h"

struct _TsSys;
struct _RUV_WORK;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_LINE;
struct _EASY_SPR_TBL;
struct _EASY_FNT_TBL;
struct _EASY_LINE_TBL;
struct _OBJECT;
struct _OBJECT_DATA_PACK;
struct chara_list_tag;

inline constexpr s32 TV_IDS = 32;       // tv_info records (0 not used)
inline constexpr s32 TV_EPISODES = 20;  // script slots per programme
inline constexpr s32 TV_LIST_ROWS = 7;

// Genre texts by a row's type (0 has none).
extern const char* const genre_tbl[6];

// The sheet row of programme `id` when the schedule may use it: id 1..31,
// below the sheet's count, a row present. Null otherwise.
const TV_PARAM_SHEET_TAG* tv_row(s32 id);
// The first id the schedule and the list no longer reach: the sheet's
// count, at most 32.
s32 tv_id_end();
// The episode on air of a programme when it lies in 1..story_num, else 0
// (not on air; a save's value outside the range counts as none).
u32 tv_on_air(s32 id);
bool tv_watched(s32 id, u32 episode);
// Marks an episode watched (bit e & 7 of byte e >> 3 of word 1, byte 0 the
// most significant); nothing for ids outside 1..31 or episodes outside 1..20.
void tv_mark_watched(s32 id, s32 episode);

// The daily schedule step: once per game day, every programme whose
// episode on air is watched moves on (a random one draws, a serial one
// advances or hands over to its end link).
void TvPrgUpdata();
// The channel list of the current field's region: up to 7 rows of
// {programme id, episode}, genres 1..5 then ids; programmes put on air as
// the list needs them. Returns the number of rows.
s32 tv_list_build(s32 tv_type[TV_LIST_ROWS], s32 tv_num[TV_LIST_ROWS]);

// ---- menu page 21 ----
struct RUV_21_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[20];
  _EASY_FNT* fnt_ctrl[19];
  _EASY_LINE* line_ctrl[17];
  s32 tv_type[TV_LIST_ROWS];
  s32 tv_num[TV_LIST_ROWS];
  s32 num;  // rows listed
  s32 row, scroll;
  s32 proc;
  s32 chosen;  // 1 decide, 0 cancel
  char genre[TV_LIST_ROWS][16];
  char name[TV_LIST_ROWS][33];
  char txt[2][65];
};
extern const _EASY_SPR_TBL spr_tbl_21[20];
extern const _EASY_FNT_TBL fnt_tbl_21[19];
extern const _EASY_LINE_TBL line_tbl_21[17];
extern const s32 slide_part_no_21[11];
_TsSys* init_menu_21(_RUV_WORK* w);
void ctrl_menu_21(_TsSys* tp);
void dest_menu_21(_TsSys* tp);
// Pieces of the page for tests: the schedule, the list and its texts; the
// marks; one frame of input (state 4).
void ruv_21_build(RUV_21_WORK* p);
void ruv_21_marks(RUV_21_WORK* p);
void ruv_21_input(RUV_21_WORK* p);
void ruv_21_free(RUV_21_WORK* p);

// ---- menu page 29 ----
struct RUV_29_WORK {
  _RUV_WORK* w;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[10];
  _EASY_FNT* fnt_ctrl[3];
  _EASY_LINE* line_ctrl[8];
  char fnt_data[16];
  char name[33];
  s32 pic;       // the picture shown (0 none)
  s32 movie_on;  // a movie opened and not yet stopped
  // The dance lesson (menu/ruv_tv_dance.cpp): its camera and dancer, the
  // player's position and the field objects' heights from before it.
  _CAMERA cam;
  _OBJECT* obj;
  f32 pos[4];
  _OBJECT_DATA_PACK* data;      // the dancer's data when it was loaded already
  s32 model_id;
  _OBJECT_DATA_PACK* obj_data;  // the dancer's data this page loaded
  s32 obj_n;
  _OBJECT* obj_adr[64];
  f32 obj_y[64];
  s32 stage;       // 0 off, 1 the stage reading, 2 the stage shown
  s32 cam_pushed;  // the lesson's camera is current
  s32 faded;       // the screen left faded out by the lesson
  _TsSys* hold_tp;  // freezes a held pose at its end while its run is read
};
inline constexpr s32 TV_SCP_SLOTS = TV_IDS * TV_EPISODES;  // 640
using TvScpFunc = void (*)(RUV_29_WORK*);
// Episode e (1..20) of programme p (1..32) is slot (p - 1) x 20 + (e - 1);
// null: the episode has no script.
extern const TvScpFunc ruv_tv_scp_func[TV_SCP_SLOTS];
// The script of (p, e), null outside the table or for an empty slot.
TvScpFunc tv_scp_of(s32 p, s32 e);
extern const char* const movie_fname_tbl[8];
// The common pack and the programme's pack (null when not loaded) and their
// sizes.
extern void* tv_data[2];
extern u32 tv_data_size[2];
extern const _EASY_SPR_TBL spr_tbl_29[10];
extern const _EASY_FNT_TBL fnt_tbl_29[3];
extern const _EASY_LINE_TBL line_tbl_29[8];

_TsSys* init_menu_29(_RUV_WORK* w);
void ctrl_menu_29(_TsSys* tp);
void dest_menu_29(_TsSys* tp);
// Shows picture "NAME.tpl" of the first loaded pack holding it (common,
// then the programme's) on the screen area, the old one removed. The new
// handle, 0 when neither pack holds an image the texture reader takes.
s32 scp_tv_picture_set(const char* name, s32 old);
// The episode player: runs the step list of programme p's episode e
// (ruv_tv_scp.cpp).
void tv_scp_run(RUV_29_WORK* p, s32 prg, s32 ep);

// ---- the dance lesson (programme 13) ----
// The field, its control and draw words are kept while the stage is shown
// in the battle's currenct_fld_tmp (battle/btl_sys.h).
extern chara_list_tag dancer_entry;
void dancer_func(_TsSys* tp);
// Starts reading the stage and the dancer, the field's state saved; false
// (nothing changed) when the stage's files are not on the disc.
bool tv_13_raedy(RUV_29_WORK* p);
// The menu background away, the stage and its dancer shown under the
// lesson's camera.
void tv_13_change(RUV_29_WORK* p);
// The field the lesson began on back as it was (the camera moved along x
// while the screen fades when `move` is non-zero), the TV layout again.
void tv_13_reverse(RUV_29_WORK* p, s32 move);
// The lesson of episode ep (1..6): the dancer's moves, each with its run of
// the messages from..to.
void tv_13_lesson(RUV_29_WORK* p, s32 prg, s32 ep, s32 from, s32 to);
// The field, camera, player and heights back at once, with no fade (the
// page ended from outside mid-lesson); nothing when no lesson runs.
void tv_13_restore(RUV_29_WORK* p);
