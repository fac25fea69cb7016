// The menu pages' cursor flip-book, shared with the message window's
// choice arrow.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _EASY_SPR;

// Starts a task (control group 0) that steps the sprite's texture origin
// each frame through 30 cells of 32 x 32 texels, eight to a row, wrapping
// after the last; the caller ends the task before it deletes the sprite.
// The task, or null.
_TsSys* ruv_cursor_anime(_EASY_SPR* spr);
