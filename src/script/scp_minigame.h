// The small games of the city and sea scenes: the litter-sweeping game (its
// pieces scattered over chosen spots of the map as sub-fields, a four-line
// counter at the top of the screen), the crowd of passers-by and its
// behaviour, the scripts' encounter timer and the surf-jet ride.
//
// Trace lines: "gomi scattered UID KIND", "gomi counted ID", "gomi ended";
// "mob placed UID KIND", "mob startled UID", "mob scrambled UID"; "bite
// check TIME CHANCE RESULT"; "jet ride start", "jet ride end", "jet motion
// MOT RIDER".
#pragma once
#include "base/types.h"
#include "script/scp_chara.h"

struct _OBJECT;
struct _TsSys;
struct _FLD_OBJ;

// ---- the litter-sweeping game (script/scp_gomi.cpp) ----

// Litter kinds and the common ids their pieces carry.
inline constexpr s32 kGomiPaper = 0, kGomiCan = 1, kGomiJewel = 2, kGomiKinds = 3;
inline constexpr s32 kGomiCommonId[kGomiKinds] = {154, 155, 156};

struct GOMI_WORK {
  s32 time;        // the time limit drawn for this game (the scene reads it)
  s32 gomi_norma;  // the quota of paper
  s32 gomi_c[kGomiKinds];    // picked up: paper, can, jewel
  s32 gomi_max[kGomiKinds];  // placed of each kind
};
static_assert(sizeof(GOMI_WORK) == 32);

extern GOMI_WORK gomi_work;
// 1 while a litter game runs; the pieces (sub-fields with bit 0x4) free
// themselves at their next pass once it is 0.
extern s32 gomi_start;

// Draws the game's values from sweeper row id (each lower + rand() % (upper
// - lower + 1); a reversed pair gives its lower bound) and scatters; nothing
// when the row is missing. Task code (a running game is ended first).
void scp_gomi_start(s32 id);
// Scatters gomi_a paper, gomi_b can and gomi_c jewel pieces over the spots
// of the current map with uid id..id2 and common id 154, one piece a spot.
// A range with id2 below id, or no memory for its table, scatters nothing.
// Task code: a game already running is ended and two frames pass first.
void _scp_gomi_start(s32 time, s32 id, s32 id2, s32 gomi_norma, s32 gomi_a, s32 gomi_b, s32 gomi_c);
// Line n (0..3) of the counter into out (kStrListBytes), as it is handed
// to the string list.
void scp_gomi_line(char* out, s32 n);
// The four counter lines into the string list's line mode.
void scp_gomi_print();
// Counts a piece picked up by its common id (154..156; others count
// nothing), then prints.
void scp_gomi_get(s32 common_id);
void scp_gomi_state(GOMI_WORK* out);
// Ends the game: the pieces go at their next pass, the counter closes.
void scp_gomi_end();

// ---- the crowd (script/scp_mob.cpp) ----

// A crowd kind given by the scene: the model word, the script of members
// of this kind, how many may appear, and a word not read here.
struct MOB_STATE {
  s32 model_id;
  ScpFunc func;
  s32 max;
  s32 par;
};
inline constexpr s32 kMobMax = 16;    // entries of mob_work
inline constexpr s32 kMobMarks = 64;  // spots and kinds that are used at most

extern chara_list_tag mob_work[kMobMax];
extern s32 mob_work_c;

// During the scene's read ahead only preloads the kinds' models; otherwise
// places entry_c members (at most 16) on distinct spots (the first 64 of
// entry_point) with kinds drawn within their max (the first 64 kinds), and
// adds them to list. No spot or no kind places nobody.
void scp_minigame_mob_entry(chara_list* list, const f32 (*entry_point)[4], s32 entry_point_max,
                            const MOB_STATE* mob_state, s32 mob_state_max, s32 entry_c);
// One frame of a crowd member (the task's object): fades out while flag 428
// is clear, else notices the moving player and wanders.
void mob_ai_00(_TsSys* task);
// The surprised scramble; blocks the calling task for 20 frames.
void atafuta(_OBJECT* obj);

inline constexpr u32 kFlagCrowdOn = 428;

// ---- the encounter timer (script/scp_encount.cpp) ----

// 0 = off; frames; frames counted. Kept across scenes until a script sets
// or clears them.
extern f32 scp_encount_rate;
extern s32 scp_encount_max;
extern s32 scp_encount_time;

// rate = 0.01 x (0.5 x par); max = 0.01 x (15 x (30 x max_)) in single
// precision, truncated (4.5 frames a unit).
void scp_encount_param_set(s32 max_, f32 par);
// time + 1; the value before.
s32 scp_encount_update();
void scp_encount_clear();
// 1 when something bites: always once the time reaches the maximum, before
// that with a chance of rate x sine(quarter turn x ramp) percent, the ramp
// 0 before half the maximum and 1 from there on. 0 while the rate is off.
s32 scp_encount_check();

// ---- the surf jet (script/scp_surfjet.cpp) ----

inline constexpr u32 kFlagJetSteer = 31, kFlagJetGlide = 32;
inline constexpr s32 kJetSe = 300;
// The jet's motions and the rider's for each.
struct JetMotion {
  s32 jet, rider;
};
inline constexpr JetMotion kJetMotions[4] = {{101, 311}, {103, 320}, {305, 305}, {308, 308}};

// Blends the follow camera's points in (sw != 0) or out over 30 frames,
// seating the rider each frame; task code.
void scp_surfjet_cam_change(_OBJECT* jet, s32 sw);
// The ride: while flag 31 or 32 is set, the stick steers and accelerates
// the jet (flag 31 only), Player1 sits on its "Frame_isu" and the camera
// trails it; task code, returns when both flags are clear.
void scp_surfjet_move(_OBJECT* jet);
// One frame of the ride loop (the loop's body without its wait), for the
// bench: mv is the velocity, *se the engine sound's handle.
void scp_surfjet_step(_OBJECT* jet, f32 mv[4], s32* se);
// Player1 on the jet's seat (only its heading without one).
void scp_surfjet_seat(_OBJECT* jet);
