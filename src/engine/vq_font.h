// The font layer's list functions: the start and end functions of the font
// lists (WindowPrim, DbgFontPrim, SysErrFontPrim). The text drawing of the
// font layer joins this unit with it.
#pragma once

struct _PRIM_LIST;

// Records the 2D set-up as the list's first entry at the frame start, so
// the 2D routines need no set-up of their own in these lists.
void FontDrawStart(_PRIM_LIST* list);
// After the list's entries: the 3D projection (ViewScreenMatrix) again.
void FontDrawEnd(_PRIM_LIST* list);
