// The settings page's wallpaper change: the pack of the chosen wallpaper
// read while the page runs on, shown full-screen, then made the menu's
// background. A pack that is missing, damaged or without its picture
// leaves the wallpaper as it was.
#include <cstdio>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "engine/vq_tex.h"
#include "game/game_env.h"
#include "menu/ruv_44.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

namespace {
constexpr s32 kSprPreview = 3;
constexpr f32 kShown = 250.0f;  // the preview's alpha the page waits for
}  // namespace

s32 ruv_44_change_wall(_SETTING_WORK* p) {
  const s32 no = ruv_44_clamp(RUV_44_WALL_ROW, GameEnv.opt_bg_type) + 1;
  char path[40], name[24];
  std::snprintf(path, sizeof path, "menu/ruv/ruv_wall%02d.dat", no);
  std::snprintf(name, sizeof name, "wallpaper%02d.tpl", no);
  u32 size = 0;
  void* pack = ruv_wall_pack_read(no, &size);
  void* tex = pack ? n_vqfa_search(pack, size, name) : nullptr;
  _EASY_SPR* preview = p->spr_ctrl[kSprPreview];
  if (tex && preview) {
    easy_spr_tex_set(preview, tex, 1);
    // A picture the texture layer refused shows nothing: no preview to wait for.
    if (!preview->spr.tex || preview->spr.tex->ntex == 0) tex = nullptr;
  }
  if (!tex) {
    if (pack) gh_dev_line("ruv: %s has no usable %s", path, name);
    if (pack) _vq_free(pack);
    gh_trace("menu settings wallpaper %d kept", no);
    return GameEnv.opt_bg_type;
  }
  if (preview) {
    preview->inf.alpha_max = 255.0f;
    while (preview->inf.alpha_now < kShown) TsWait(1);
  }
  ruv_wall_set(pack, size);
  // The menu's background: the first wallpaper picture of the new pack
  // (the menu pack's named one when it has none).
  if (_EASY_SPR* back = p->w ? p->w->spr_ctrl[0] : nullptr) ruv_spr_tex_name(back, tex_name[1]);
  if (preview) preview->inf.alpha_max = preview->inf.alpha_now = 0.0f;
  gh_trace("menu settings wallpaper %d loaded", no);
  return GameEnv.opt_bg_type;
}
