// The developers' viewer: its state (which viewer menu is open, the field,
// attribute and model files being viewed, the damage variant, the backdrop
// colour being edited) and the character list of the model viewer. The
// free camera is in game/viewer_cam.h, the viewer characters in
// game/u_etc_viewer.h.
#pragma once
#include <cstddef>
#include "base/types.h"
#include "game/u_etc_viewer.h"

struct _FLD_ENV;
struct _PS2_MODEL;

// Bits of gViewerFlag. While any is set the model viewer takes no pad input.
enum : s32 {
  VIEWER_MAP_OPEN = 0x1,         // map browser open
  VIEWER_CHARA_OPEN = 0x2,       // character or effect browser open
  VIEWER_CONFIG_OPEN = 0x4,      // configuration menu open
  VIEWER_MAP_JUMP = 0x100,       // a chosen map jumps to its own scene when there is one
  VIEWER_CLOSED = 0x40000000,    // a viewer menu has just closed
};
extern s32 gViewerFlag;

inline constexpr size_t kViewerPathSize = 128;
extern char g_cur_atb[kViewerPathSize];  // attribute file of the viewed field
extern char g_cur_gmo[kViewerPathSize];  // model file of the model viewer
// g_cur_fld, the viewed field's name, is in engine/u_main.h.

extern _FLD_ENV* g_fld;     // a field loaded for viewing
extern void* g_atb_data;    // its attribute file
extern s32 g_vanish_obj;
extern _PS2_MODEL* g_gmo;   // the model shown by the model viewer

// The damage variant applied to the viewed models, 0..8.
inline constexpr s16 kViewerDamageMax = 8;
extern s16 g_damge_model;
extern s16 g_damge_model_old;

// The backdrop colour being edited: red in the top byte, then green, blue.
extern s32 g_back_color;
extern s16 g_back_r, g_back_g, g_back_b;

// The model viewer's character list.
extern _VIEWER_CHARA g_inf;

// A changed damage selection is applied to mdl (when there is one); a value
// outside 0..8 is not applied. The change is taken either way.
void viewer_damage_apply(_PS2_MODEL* mdl);

// Copies a path into a viewer buffer of `cap` bytes. A path that does not
// fit is refused with a development line naming `what`; dst is then left
// as it was.
bool viewer_path_copy(char* dst, size_t cap, const char* src, const char* what);
