// "scene267": the bonbon that floats beside a party character, the program
// of the object modules of the party models 2001, 2002 and 2003. Its work
// is _FLD_BONBON_WORK (script/scp_battle.h), kept in the owner's `user`.
#pragma once
#include "base/types.h"

struct _TsSys;

namespace scene267 {
// The bonbon's task (its work is the owner object), its draw and done
// callbacks; drawfunc only calls draw_ctrl.
void main_ctrl(_TsSys* task);
void draw_ctrl(_TsSys* task);
void done_ctrl(_TsSys* task);
void drawfunc(_TsSys* task);
// 1 when b is to be drawn before a (its projected depth under
// WorldClipMatrix is the smaller), else 0.
s32 draw_b_first(const f32 a[4], const f32 b[4]);
}  // namespace scene267
