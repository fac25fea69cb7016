// What the home-button menu library borrows from the game (platform/jx_home.h).
#include "engine/dev.h"
#include "engine/vq_font.h"
#include "engine/vq_prim.h"
#include "engine/vqfa.h"
#include "platform/jx_font.h"
#include "platform/jx_home.h"

namespace {
// The labels are written in font slot 3; the game's font choice is kept
// around them.
s32 g_old_font;
FONT_OPT g_old_opt;

void labels_begin() {
  g_old_font = font_type_get();
  font_opt_get(&g_old_opt);
  gFontWork.font_type = 3;
  DEMOSetupScrnSpc(640, 480, 32767.0f);
  tFONT_StartWrite();
}
s32 label_width(const char* text) { return tFONT_GetStrDotSjis(text); }
s32 label_height() { return tFONT_GetHeight(3); }
void label_put(s32 x, s32 y, const char* text) { tFONT_PutsSjis(x, y, 0, 0xFFFFFFFFu, text); }
void labels_end() {
  gFontWork.font_type = g_old_font;
  font_opt_set(&g_old_opt);
}
}  // namespace

void tHOME_UseGameServices() {
  HBMGameServices s;
  s.find_in_pack = [](const void* pack, u64 size, const char* name, s32* entry_size) {
    return vqfa_search(pack, size, name, entry_size);
  };
  s.vtx_fmt = kPrimVtxFmt;
  s.textured_vertices = prim_textured_vertices;
  s.labels_begin = labels_begin;
  s.label_width = label_width;
  s.label_height = label_height;
  s.label_put = label_put;
  s.labels_end = labels_end;
  HBMSetGameServices(s);
}
