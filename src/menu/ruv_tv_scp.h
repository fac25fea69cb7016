// The TV episodes' table (menu/ruv_tv_scp.cpp), read by the interpreter
// (menu/ruv_tv_run.cpp).
#pragma once
#include "base/types.h"

enum TvKind : s32 { TV_PICTURES, TV_DANCE, TV_MOVIE };
// One episode's messages: ids 849000 + 1000 x programme + first..last.
struct TvRange {
  s16 first, last;
};
struct TvProgramme {
  s32 id;
  TvKind kind;
  const char* pic;  // the programme's own pictures: pic_001 .. pic_NNN
  s32 pics;
  s32 episodes;
  TvRange ep[20];
};
extern const TvProgramme tv_programme_tbl[];
extern const s32 tv_programme_num;
// The programme's row of the table, null when it has none.
const TvProgramme* tv_programme(s32 id);
inline constexpr s32 tv_msg_id(s32 prg, s32 n) { return 849000 + 1000 * prg + n; }
