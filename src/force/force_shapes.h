// The recurring shapes of the force choreographies, run from the row of
// the force table: a bonbon thrown at the first target (B), one field
// effect (F), an effect per target when it falls due (D), an effect on
// every target at once (A), one effect on one combatant (O). Each shaped
// row's function is a thin entry into force_shape_run. See docs/forces.md.
#pragma once
#include "force/force.h"

// The kind column.
enum ForceKind : u8 {
  FK_OWN,     // a choreography with steps of its own (not run here)
  FK_BONBON,  // B
  FK_FIELD,   // F
  FK_DUE,     // D
  FK_ALL,     // A
  FK_ONE,     // O
};

// Where an entry plays.
enum ForceAt : u8 {
  FA_NONE,
  FA_ORIGIN,       // (0, 0, 0)
  FA_FIELD,        // (0, y of the first target's object, 0)
  FA_PARTY0,       // the battle position of party slot 0
  FA_NODE_ACTOR,   // the row's node of the actor's model
  FA_NODE_TARGET,  // the row's node of the target's (the first target's for O) model
  FA_BOX_TARGET,   // the box point of the row's node of the target
  FA_BONBON,       // where the bonbon struck
};

// The other column and the lock column.
enum : u8 {
  FO_LOCK = 0x1,       // targets locked for the whole force
  FO_FADE = 0x2,       // the actor's bonbons fade while it is held
  FO_SCALED = 0x4,     // each effect scaled to its target's box
  FO_SCL_RESET = 0x8,  // after scaling, the effect's own scale back to 1
  FO_OWN_SCALE = 0x10, // scale and bound scale 0.07 x box height (at least 1), 1.3 on the party
};

// The timing column (the runtime's _act_force_timing_set2);
// pattern -1: the row times nothing.
struct ForceTiming {
  s16 pattern, start, tempo, hits, dmg_tempo, type2, root2, start2;
};

// A bonbon row's throw: the direction's ranges and scale, the record's
// values, the sound before the launch (-1 none) and whether it trails.
struct ForceBonbon {
  f32 x_lo, x_hi, y_lo, y_hi, scale;
  f32 pow, damage_scl;
  s32 hit_eff, hit_func, sound;
  bool trail;
};

// The columns of one row. entry/at by kind:
//   B: entry[0] the impact (at the bonbon), entry[1] the trail (-1 none);
//   F: [0] for an enemy actor, [1] for any other (the same for one position);
//   D: [0] for the main target, [1] for the others (the same without one);
//      lead likewise;
//   A, O: [0];
//   own choreographies: the entries they play, -1 past the last.
struct ForceShape {
  u8 kind;  // ForceKind
  u8 bits;  // FO_*
  s16 entry[3];
  u8 at[2];  // ForceAt
  const char* node;
  ForceTiming tm;
  s16 lead[2];
  const ForceBonbon* bon;
};

// Runs the shaped row of id for w (the row of the function's own id: 36
// runs 33's row).
void force_shape_run(_FORCE_WORK* w, s32 id);
// Kind D's work in one frame of its hit loop, after the hit step: the
// row's entry on every target now due (and, given `want`, that it wants),
// bound, scaled as the row says.
using ForceDueFilter = bool (*)(_BTL_TGT_WORK* t, s32 i);
void force_shape_due(_FORCE_WORK* w, const ForceShape& s, ForceDueFilter want = nullptr);
// The trail hook of force 1: entry 5 at bonbon i of the work; force_tail
// counted up, its old count returned.
s32 f001_tail(_BONBON_WORK* bonwork, s32 i);
struct _BONBON_SHOT_ETC;
// Kind B's throw of b at first (its object) for w into req: the
// direction drawn, the sound, the launch, then for a launched throw the
// flight recorded in w and the bonbon work's hook set (force 1's trail when
// b trails, else none). False when nothing was thrown (req has `end`).
bool force_bonbon_throw(_FORCE_WORK* w, _BONBON_SHOT_ETC* req, _BTL_CHARA_STATE* first, const ForceBonbon& b);
// Lets go of a bonbon request whose flight may still run: the flight no
// longer writes into it and ends at its next frame.
void force_shot_drop(void* req);

#define FORCE_SHAPED(X) X(001) X(002) X(007) X(009) X(010) X(011) X(012) X(018) X(019) X(020) X(021) X(023) \
  X(024) X(025) X(027) X(028) X(033) X(034) X(035) X(039) X(041) X(050) X(057) X(058) X(059) X(060) X(080) X(139) \
  X(141) X(142) X(192) X(193) X(195) X(196) X(198) X(199) X(200) X(201) X(202) X(203) X(204) X(205) X(206) X(207) \
  X(208) X(211) X(214)
#define FORCE_SHAPED_DECL(n) void f##n##_func(_FORCE_WORK* w);
FORCE_SHAPED(FORCE_SHAPED_DECL)
#undef FORCE_SHAPED_DECL
