// The four font slots: each binds one resource font (sdk/res_font.h) to its
// own text writer. Drawing calls work on the current slot (font_type_get)
// and read the drop shadow from the font options (font_opt_get); on an empty
// or invalid current slot they draw nothing and return 0. Callers wrap each
// call in a display list and call tFONT_StartWrite first.
#pragma once
#include "base/types.h"
#include "sdk/res_font.h"

struct tFONT_CTL {
  ResFont res;
  TextWriter pen;
  s16 own;     // the slot's number while it holds a font, -1 while empty
  s16 dup;     // -1: owns its data; else the slot whose data it shares
  void* buf;   // the font data given to res; null while empty
  bool heap;   // buf is a heap block of this slot (tFONT_Create), freed on delete
};
extern tFONT_CTL tFONT_ctl[4];

void tFONT_Init();
bool tFONT_Create(s32 font_type, const char* file_name);
bool tFONT_CreateWait(s32 font_type, const void* data);
void tFONT_Delete(s32 font_type);
s32 tFONT_GetWidth(s32 font_type);
s32 tFONT_GetHeight(s32 font_type);
void tFONT_StartWrite();
void tFONT_SetLinearFilter(s32 in_sw);
s32 tFONT_Puts(s32 pos_x, s32 pos_y, s32 pos_z, u32 color, const char16_t* str);
s32 tFONT_PutsSjis(s32 pos_x, s32 pos_y, s32 pos_z, u32 color, const char* str);
s32 tFONT_PrintSjis(s32 pos_x, s32 pos_y, s32 pos_z, s32 size_w, s32 size_h, u32 color, const char* str);
s32 tFONT_GetStrDotSjis(const char* str);
s32 tFONT_PutC(s32 pos_x, s32 pos_y, s32 pos_z, u32 color, u16 code);
s32 tFONT_PutCwh(s32 pos_x, s32 pos_y, s32 pos_z, s32 size_w, s32 size_h, u32 color, u16 code);
