// Head turning and eye animation of character models.
//
// A head turn is a program in the per-map list gSystemGrp[27]: it writes the
// rotations of the nodes "Frame_turn2" (head) and "Frame_turn1" (upper body),
// which then override the motion. Angles are given in degrees and kept in
// the model's `head_rot` in 16-bit angle units (65536 a turn).
//
// An eye program (one per model, gSystemGrp[3] unless the caller says
// otherwise) blinks the model's "_eye" textures of several images, or holds a
// fixed image. Model set-up starts it and model release ends it, together
// with the model's head turns.
//
// Main game thread only.
#pragma once
#include "engine/s_system.h"
#include "base/types.h"

struct _PS2_MODEL;
struct _PSI_TEX;

// Runtime records (native pointers; the cell first, as every program cell).
struct _HEAD_PRG {
  _PRG_ENTRY cell;
  _PS2_MODEL* mdl;
  f32 start[4];  // degrees at the start of the interpolation
  f32 end[4];                // degrees to reach
  s32 frame;                 // duration, at least 1
  s32 timer;                 // frames done, 0 … frame
  s32 head_only;             // 1: the upper body keeps its rotation
  s32 lock_flag;             // 1: aim at `lock` again every frame
  s32 lock_life;             // frames of tracking left once `frame` is reached
  f32 lock[4];   // the world point looked at
};

inline constexpr int kEyeTexMax = 4;
struct _EYE_PRG {
  _PRG_ENTRY cell;  // status: the blink state 0, 1, 2
  _PSI_TEX* tex[kEyeTexMax];
  s32 ntex;
  s32 f1;     // shortest pause between blinks; 0: blink once, then end
  s32 f2;     // range of the random part of the pause
  s32 wait;   // frames left in the pause
  s32 t;      // step of the blink sequence
  s32 cnt;    // 1 once this cycle made its double blink
  s32 anime;  // -1: blinking; else the image shown every frame
  _PS2_MODEL* mdl;  // the owner: its release ends the program
};

inline constexpr s32 PRG_HEAD = PRG_CTRL0_DEST + 3;  // 27, cleared with the map
inline constexpr s32 PRG_EYE = PRG_CTRL0 + 3;        // 3, kept across maps
// Clamps of the applied head angles, in units (about 25 and 80 degrees).
inline constexpr s32 kHeadPitchMax = 0x11C7;
inline constexpr s32 kHeadYawMax = 0x38E3;

// Head turns; `frame` below 1 counts as 1.
void head_rotate2(_PS2_MODEL* mdl, s32 frame, f32 rx, f32 ry, f32 rz);
void head_rotate2_lock(_PS2_MODEL* mdl, s32 frame, f32 x, f32 y, f32 z, s32 life);
void head_rotate2_head(_PS2_MODEL* mdl, s32 frame, f32 x, f32 y, f32 z);
// Back to rest; when the program goes (at its end or with its list) the rest
// pose is set exactly and the nodes' overrides are released.
void head_return(_PS2_MODEL* mdl, s32 frame);
// Sets the head angles (units) at once / blended with the nodes' previous
// rotation by weight k. body_f 0 leaves the upper body as it is.
void head_set_rot(_PS2_MODEL* mdl, s32 rx, s32 ry, s32 rz, s32 body_f);
void head_set_rot2(_PS2_MODEL* mdl, s32 rx, s32 ry, s32 rz, s32 body_f, f32 k);

// A new eye program over the model's eye textures in gSystemGrp[grp], or
// null when the model has none.
_EYE_PRG* init_eye_anime(_PS2_MODEL* mdl, s32 f1, s32 f2, s32 grp);
// -1: automatic blinking; n: the eye textures show image n. A model without
// an eye program first gets one (90, 60, head 3).
void set_eye_anime(_PS2_MODEL* mdl, s32 anime);
// Ends the model's eye program, if any, and clears its `eye_anime`.
void del_eye_anime(_PS2_MODEL* mdl);
// Ends the model's head turns (their done functions still run on it).
void del_head_anime(_PS2_MODEL* mdl);
// Model release: ends the model's eye program, its one-shot eye programs and
// its head turns (their done functions still run on it), so that no program
// writes into a model whose heap is gone.
void del_face_anime(_PS2_MODEL* mdl);
