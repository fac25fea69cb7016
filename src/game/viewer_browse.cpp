// The debug viewer's file browsers: menus of the entries of a folder whose
// items act on the chosen file by its kind and the button pressed, and the
// loading of a chosen model.
#include "game/viewer_browse.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/u_main.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fld.h"
#include "engine/vq_fs.h"
#include "engine/vq_lgt.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "script/scp_if.h"

namespace {
constexpr u32 kPadA = DBG_PAD_A, kPadX = 0x400, kPadY = 0x800, kPadR = 0x20;
constexpr size_t kLabelBytes = sizeof(sce_dirent::d_name);
// The part of a ".bin" path before the pack name ("effects/bin/").
constexpr size_t kEffectDirLen = 12;
// opt_str[0] + "/" + a label always fits.
constexpr size_t kPathBytes = sizeof(_DBG_SELECT::opt_str[0]) + 1 + kLabelBytes;

void map_done(_DBG_SELECT*) {
  gViewerFlag &= ~(VIEWER_MAP_OPEN | VIEWER_MAP_JUMP);
  gViewerFlag |= VIEWER_CLOSED;
}
void chara_done(_DBG_SELECT*) {
  gViewerFlag &= ~VIEWER_CHARA_OPEN;
  gViewerFlag |= VIEWER_CLOSED;
}

// A browser over the entries of `dir` (which fits opt_str[0]), one kind-9
// item per entry; null when the folder cannot be listed.
_DBG_SELECT* browse(const char* dir, const char* list_pattern, const char* pattern, s32 x, s32 y,
                    _DBG_SELECT* parent, s32 id) {
  s32 n = 0;
  sce_dirent* list = FsGetFileList(dir, list_pattern, &n, 0);
  if (!list) return nullptr;
  _DBG_ITEM* items = n > 0 ? dbg_alloc_select_item(n, s32(kLabelBytes)) : nullptr;
  if (!items) {
    _vq_free(list);
    return nullptr;
  }
  for (s32 i = 0; i < n; ++i) {
    const size_t len = strnlen(list[i].d_name, kLabelBytes - 1);
    std::memcpy(items[i].str, list[i].d_name, len);
    items[i].str[len] = '\0';
    items[i].type = DBG_ITEM_ANY;
    items[i].action.func = action_debug_file_select;
  }
  _DBG_SELECT* tp = dbg_select_create(x, y, items, n, parent, id);
  if (!tp) {
    _vq_free(items);
    _vq_free(list);
    return nullptr;
  }
  tp->flag |= DBG_SEL_OWN_ITEMS | DBG_SEL_PAGE;
  tp->work = list;
  std::snprintf(tp->opt_str[0], sizeof tp->opt_str[0], "%s", dir);
  std::snprintf(tp->opt_str[1], sizeof tp->opt_str[1], "%s", pattern);
  return tp;
}

// The openers' protocol: 1 while open or just opened, 0 once after the
// close, 0 when the root cannot be listed.
s32 open_browser(s32 bit, s32 id, const char* root, const char* pattern, DbgMenuFunc done) {
  if (gViewerFlag & bit) return 1;
  if (gViewerFlag & VIEWER_CLOSED) {
    gViewerFlag &= ~VIEWER_CLOSED;
    return 0;
  }
  _DBG_SELECT* tp = browse(root, nullptr, pattern, kViewerBrowseX, kViewerBrowseY, nullptr, id);
  if (!tp) return 0;
  tp->done = done;
  gViewerFlag |= bit;
  return 1;
}

// The ".scp" entry: the viewed field goes.
void unload_field() {
  g_cur_fld[0] = '\0';
  g_cur_atb[0] = '\0';
  g_vanish_obj = 0;
  if (g_fld) fld_term_free(g_fld);
  g_fld = nullptr;
  if (g_atb_data) _vq_free(g_atb_data);
  g_atb_data = nullptr;
}

// The ".map" entry; false when its name does not fit (nothing is done).
bool choose_map(const char* path, const char* label) {
  if (gViewerFlag & VIEWER_MAP_JUMP) {
    char name[kViewerPathSize], file[kViewerPathSize];
    const size_t len = size_t(std::strstr(label, ".map") - label);
    const int n = std::snprintf(file, sizeof file, "dll/scp_src/%.*s.dll", int(len), label);
    if (len >= sizeof name || n < 0 || size_t(n) >= sizeof file) {
      debug_print_addf("map browser: %s: name too long, refused", label);
      return false;
    }
    std::memcpy(name, label, len);
    name[len] = '\0';
    if (file_chk(file)) scp_map_jump(name, -1);
    return true;
  }
  char field[kPathBytes];
  std::snprintf(field, sizeof field, "%s", path);
  if (char* dot = std::strchr(field, '.')) *dot = '\0';
  if (!viewer_path_copy(g_cur_fld, sizeof g_cur_fld, field, "map browser")) return false;
  GameFlag &= ~GAME_FLAG_KEEP;
  main_func_change2("scene268", 3, 20, 20, 1);
  return true;
}

// The ".bin" entry with A: the pack named by the path after its folder.
void play_effect(const char* path) {
  if (std::strlen(path) <= kEffectDirLen) {
    debug_print_addf("effect browser: %s: no pack name, refused", path);
    return;
  }
  effect_play_viewer(path + kEffectDirLen);
}

// A folder: a child browser beside the menu with the menu's pattern.
void open_folder(_DBG_SELECT* tp, const char* path) {
  char dir[sizeof tp->opt_str[0]];
  if (!viewer_path_copy(dir, sizeof dir, path, "file browser folder")) return;
  _DBG_SELECT* child = browse(dir, tp->opt_str[1], tp->opt_str[1], -1, -1, tp, tp->id + tp->cursor.y + 1);
  if (child) child->func = dbg_chara_select_func;
}
}  // namespace

s32 viewer_angle_of(f32 rad) {
  constexpr f64 kPi = 3.14159265358979323846;
  return s32(std::lround(f64(rad) * (32768.0 / kPi))) & 0xFFFF;
}

s32 viewer_map_select(s32 jump) {
  const bool opening = !(gViewerFlag & (VIEWER_MAP_OPEN | VIEWER_CLOSED));
  const s32 r = open_browser(VIEWER_MAP_OPEN, kViewerBrowseId, "map", "*.map", map_done);
  if (opening && r && jump == 1) gViewerFlag |= VIEWER_MAP_JUMP;
  return r;
}

s32 viewer_effect_select() {
  return open_browser(VIEWER_CHARA_OPEN, kViewerBrowseId, "effects/bin", "*.bin", chara_done);
}

s32 viewer_chara_select() {
  if (!(gViewerFlag & (VIEWER_CHARA_OPEN | VIEWER_CLOSED))) viewer_chara_init(&g_inf);
  return open_browser(VIEWER_CHARA_OPEN, kViewerCharaBrowseId, "character", "*.mdl", chara_done);
}

void action_debug_file_select(_DBG_SELECT* tp) {
  const _DBG_ITEM* it = &tp->item[tp->cursor.y * tp->nx + tp->cursor.x];
  const char* label = it->str ? it->str : "";
  const u32 trg = CnData[0].trg;
  char path[kPathBytes];
  std::snprintf(path, sizeof path, "%s/%s", tp->opt_str[0], label);
  auto has = [&](const char* ext) { return std::strstr(label, ext) != nullptr; };
  if (has(".scp")) {
    if (!(trg & kPadA)) return;
    unload_field();
    dbg_close_all();
  } else if (has(".pmf")) {
    if (!(trg & kPadA)) return;
    char full[256];
    FsGetFullPath(full, path);
  } else if (has(".at3") || has(".se")) {
    return;
  } else if (has(".map")) {
    if ((trg & kPadA) && choose_map(path, label)) dbg_close_all();
  } else if (has(".bin")) {
    if (trg & kPadX) effect_all_free_viewer();
    else if (trg & kPadA) play_effect(path);
  } else if (has(".mdl")) {
    if (trg & kPadA) viewer_model_load(path);
    else if (trg & kPadX) viewer_chara_add(&g_inf, path, 0);
    else if (trg & kPadY) viewer_chara_sub(&g_inf);
  } else if (trg & kPadA) {
    open_folder(tp, path);
  }
}

void dbg_chara_select_func(_DBG_SELECT* tp) {
  const s32 n = g_inf.n < 0 ? 0 : g_inf.n > kViewerCharaList ? kViewerCharaList : g_inf.n;
  for (s32 i = 0; i < n; ++i) {
    char name[kViewerCharaName];
    std::snprintf(name, sizeof name, "%.*s", int(sizeof name - 1), g_inf.list[i]);
    dbg_printf(tp->xbtm + 24, tp->ytop + 16 * i, "%2d %s", i, name);
  }
}

void viewer_model_load(const char* path) {
  SetDefaultLight();
  const bool add = CnData[0].cnt & kPadR;
  if (g_inf.n > 0 || (GameFlag & GAME_FLAG_VIEWER_CHARA)) {
    f32 pos[4] = {};
    s32 rot = 0;
    if (Player1) {
      std::memcpy(pos, Player1->pos, sizeof pos);
      rot = Player1->rot[1];
    } else if (f32 at[4]; viewer_battle_pos_get(at)) {
      std::memcpy(pos, at, sizeof pos);
      rot = viewer_angle_of(at[3]);
    }
    if (g_inf.n == 0) viewer_chara_add(&g_inf, path, 0);
    if (g_inf.n == 0) return;  // refused: nothing to enter
    viewer_chara_entry(&g_inf, pos, rot, kViewerObjId, add);
    g_gmo = nullptr;
  } else {
    if (!viewer_path_copy(g_cur_gmo, sizeof g_cur_gmo, path, "model browser")) return;
    gmo_change(add);
  }
  viewer_chara_init(&g_inf);
  dbg_close_all();
}

// The developer menu's viewer entries (mode 1 is its drawing pass).
s32 debug_viewer_script(s32 mode) { return mode ? 1 : viewer_map_select(1); }
s32 debug_viewer_map(s32 mode) { return mode ? 1 : viewer_map_select(0); }
s32 debug_viewer_chara(s32 mode) { return mode ? 1 : viewer_chara_select(); }
s32 debug_viewer_effect(s32 mode) { return mode ? 1 : viewer_effect_select(); }
