// Model-viewer characters: a list of files (the first the model or a file
// beside it, the others motions) that a loader task turns into a field
// object playing the listed motions one after the other, or frame by frame.
// See docs/objects.md.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _OBJECT;
struct _PS2_MODEL;
struct _PS2_MOTION_LIST;
struct _RESOURCE_WORK;

inline constexpr s32 kViewerCharaList = 16;      // list entries
inline constexpr s32 kViewerCharaMax = 15;       // n at most; further adds overwrite entry 15
inline constexpr s32 kViewerCharaName = 64;      // bytes of an entry, terminator included
inline constexpr s32 kViewerCharaMotions = 3072; // motion numbers of the list

struct _VIEWER_CHARA {
  f32 pos[4];  // pos[3] carries the turn (a 16-bit angle) to the loader task
  s32 n;       // listed files
  s32 now;     // entry whose motion plays
  char list[kViewerCharaList][kViewerCharaName];
  s32 opt[kViewerCharaList];     // given with each file; not used by the loader
  s32 motnum[kViewerCharaList];  // motion number of each listed motion
  _OBJECT* obj;
  _PS2_MODEL* mdl;
  _PS2_MOTION_LIST* mol;
  void* mdl_data;                // the loaded model file
  _RESOURCE_WORK* eff_res;       // the character's effect pack, or null
  s32 mopt;                      // option handed to the loader
  s32 mid;                       // object id
  f32 motlink_spd;               // the blend step kept between motions
};

// The character created last: only its state is printed.
extern _VIEWER_CHARA* viewer_chara_last;

void viewer_chara_init(_VIEWER_CHARA* vc);
// A name that does not fit an entry is refused with a development line.
void viewer_chara_add(_VIEWER_CHARA* vc, const char* name, s32 opt);
void viewer_chara_sub(_VIEWER_CHARA* vc);
// Ends the effect tasks and starts a loader task on a copy of the list;
// the object appears once the files are loaded. Returns null.
_OBJECT* viewer_chara_entry(_VIEWER_CHARA* vc, const f32 pos[3], s32 rot, s32 id, s32 opt);
void viewer_chara_mod(_TsSys* task);
// Builds the character (yields while its files load: tasks only). Null for
// an empty list or when the model cannot be had.
_OBJECT* _viewer_chara_entry(_VIEWER_CHARA* src, const f32 pos[4], s32 rot, s32 id, s32 opt);
void viewer_chara_ctrl(_TsSys* task);
void viewer_chara_draw(_TsSys* task);
void viewer_chara_done(_TsSys* task);
