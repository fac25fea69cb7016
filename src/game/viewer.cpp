// The developers' viewer state.
#include "game/viewer.h"
#include <cstring>
#include "engine/vq_gs_mdl.h"
#include "game/debug_print.h"

// Holds the state shared by the viewer's menus, browsers and model program, with helpers that pass
// on a changed damage selection and bound path copies.
s32 gViewerFlag;
char g_cur_atb[kViewerPathSize];
char g_cur_gmo[kViewerPathSize];
_FLD_ENV* g_fld;
void* g_atb_data;
s32 g_vanish_obj;
_PS2_MODEL* g_gmo;
s16 g_damge_model;
s16 g_damge_model_old;
s32 g_back_color;
s16 g_back_r, g_back_g, g_back_b;
_VIEWER_CHARA g_inf;

void viewer_damage_apply(_PS2_MODEL* mdl) {
  if (g_damge_model == g_damge_model_old) return;
  // Stored before the model test, so a change made without a model is not retried later.
  g_damge_model_old = g_damge_model;
  if (mdl && g_damge_model >= 0 && g_damge_model <= kViewerDamageMax) SetDamageModel(mdl, g_damge_model);
}

bool viewer_path_copy(char* dst, size_t cap, const char* src, const char* what) {
  const size_t len = std::strlen(src);
  // The length leaves out the terminator: 128 bytes hold 127 characters.
  if (len >= cap) {
    debug_print_addf("%s: path too long (%zu bytes), refused", what, len);
    return false;
  }
  std::memcpy(dst, src, len + 1);
  return true;
}
