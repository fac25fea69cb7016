// Overlays of the field screen, all made of easy objects: the centred box of
// short strings at the top (the room name on entering a map, the counters of
// a mini game), the switch that enables the room name, and the party status
// display at the bottom (each member's icon, name, HP and FP, and the money).
// Each lives in a task of its own under the per-map anchors, so a scene
// change ends it.
//
// The string list has two families of use that exclude each other until the
// list ends: list mode (strings appended and removed, timed fade-out) and line
// mode (numbered line slots). The first call after creation decides.
//
// Trace lines: "strlist add STR TIME -> N", "strlist sub STR -> N",
// "strlist line N STR", "strlist end", "strlist gone"; "status start",
// "status panel K on|off", "status gone".
//
// Main thread only.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_SPR_TBL;
struct _EASY_FNT_TBL;

inline constexpr s32 kStrListLines = 7;
inline constexpr s32 kStrListBytes = 128;

struct STR_LIST_WORK {
  _EASY_SPR* spr_ctrl[3];  // box body, top edge, bottom edge
  _EASY_FNT* fnt_ctrl[kStrListLines];
  _TsSys* tp;
  s32 prc;         // 0 showing, 1 fading out
  s32 mode;        // 0 new, 1 list mode, 2 line mode
  s32 regist_num;  // strings in list mode
  s32 erase_time;  // frames before the fade-out; 0 keeps the list
  f32 alpha_scale;
  char fnt_data[kStrListLines][kStrListBytes];  // Shift-JIS lines
  f32 pos[4];      // the box's left edge x, y 50
};
extern STR_LIST_WORK* str_list_work;
extern s32 RoomNameDisplayFlag;  // 1 at start

inline constexpr s32 kStatusSprites = 7, kStatusFonts = 17, kStatusTexts = 7;
struct STATUS_WORK {
  _EASY_SPR* spr_ctrl[kStatusSprites];
  _EASY_FNT* fnt_ctrl[kStatusFonts];
  _TsSys* tp;
  s32 prc;
  s32 time;     // frames the player has stood still
  s32 draw[3];  // whether each member's panel is shown
  f32 alpha_scale;
  char fnt_data[kStatusTexts][32];  // HP and FP of panels 0..2, then the money
  f32 pos[3][4];                    // the three panels
  f32 obj_pos[4];                   // the player's position when it last moved
  // Held here: what the objects draw with (alpha_scale, or 0 while the
  // developer display switch hides every field piece), and the members'
  // names copied within their sheet width.
  f32 shown_scale;
  char name[3][34];
  s32 icon_id[3];  // party id whose icon each panel has bound
  s32 hidden;      // whether the last frame hid it (traced on each change)
};
extern STATUS_WORK* status_work;

extern const _EASY_SPR_TBL spr_roomname_tbl[3];
extern const _EASY_FNT_TBL fnt_roomname_tbl;
extern const _EASY_SPR_TBL spr_status_tbl[kStatusSprites];
extern const _EASY_FNT_TBL fnt_status_tbl[kStatusFonts];
// Texture names by the rows' texture number, shared with the battle gauges:
// 0 none, 1 the gauges and the clock, then the panel, money panel, the
// icons of party ids 1, 2, 3 and of anyone else.
extern const char* const tex_name2[8];

// Creates the list or returns the one on show (null only without memory).
STR_LIST_WORK* CenterStrListStart();
// List mode: appends str (cut at 127 bytes), keeps the longer erase time,
// returns the number of strings; -1 in line mode. An eighth string is
// refused: 7 returned, a development line.
s32 CenterStrListAdd(const char* str, s32 erase_time);
// List mode: removes the first string equal to str; closes the list when
// none is left. Returns the number left (0 when closed), -1 in line mode, 0
// without a list.
s32 CenterStrListSub(const char* str);
// Line mode: line str_no (0..6) takes str with digits made full-width and
// blanks doubled, or is cleared for null. Ignored in list mode and for a
// line number outside 0..6.
void CenterStrListCtrl(const char* str, s32 str_no);
void CenterStrListEnd();
void center_str_list_resize();
void ctrl_roomname(_TsSys* tp);
void dest_roomname(_TsSys* tp);

void RoomNameDisplaySwitch(s32 sw);
// With a current field and the switch on: a list of the map's names (first
// 60 frames, second 90; "0" and " " mean none) replaces any list on show.
void RoomNameDisplay();

// Creates the status display unless it exists.
void StartStatus();
// Ends the status display's task when it exists.
void EndStatus();
void draw_status(_TsSys* tp);
void dest_status(_TsSys* tp);
