// Screen fades, the background colour, the scene's stage music and ambient
// sound, and the calendar with the daily bank interest (script/scp_fade.cpp).
// Exported to scene modules; every operation returns at once.
#pragma once
#include "base/types.h"

// Stage sound of the loaded scene (-1: none) and the copies of the scene
// before, which the next scene change compares with. stage_bgm_no and the
// first three ambient words are set by the scene list reader.
extern s32 stage_bgm_no;
extern s32 stage_se_grp, stage_se_grp2, stage_se_id, stage_se_hd;
extern s32 _stage_bgm_no, _stage_se_grp, _stage_se_grp2, _stage_se_id;

// A screen fade of the fade bits `type` (4 in, 8 out, 1 white, 0x40000 from
// the level reached) over `frames`. fill 1 also covers the game picture and
// draws into the post-effect list, 2 covers the game picture, 3 puts an
// opaque white screen under the cover; any other fill adds nothing.
void scp_fade_set(s32 type, s32 frames, s32 fill);
// Non-zero when no fade runs or the running one has finished.
s32 scp_fade_is_end();
void scp_back_color_set(u32 colour);

// The scene's music and ambience: bgm as given; for the three ambient words
// 0 means none (-1).
void scp_set_stage_sound(s32 bgm, s32 grp, s32 grp2, s32 se);
s32 scp_get_stage_bgm();
// Copies the four stage words into the _stage_ copies.
void scp_push_stage_sound();
// Stops the playing ambient sound; -1 when none plays (0 when one stopped).
s32 scp_stop_stage_se();

// The calendar's day (0..999).
s32 scp_days_get();
// The next day (999 stays 999): time of day 0, the scripts' day counter
// (flag_int 6) 0, one day of interest when a day was added.
void scp_event_day_pass();
// Day clamped to 0..999 and tick to 0..54000 (the second argument is not
// used); one day of interest for each day moved forward, none backward; a
// different day clears flag_int 6.
void scp_game_time_set(s32 day, s32 unused, s32 tick);
// One day's interest on a balance: min(v + 100, v x 1.01 in single
// precision cut to a whole number), at least 0, worked out in 64 bits and
// cut to the int range (the caller clamps to the balance range).
s32 bank_interest_day(s32 v);
// Both balances of the game state clamped to 0..999999999.
void bank_clamp();
