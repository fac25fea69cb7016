// The viewer's configuration menu and its actions.
#include "game/viewer_config.h"
#include <numbers>
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_disp.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "game/cam.h"
#include "game/debug_menu_impl.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/viewer.h"

namespace {
// Offers actions, switches and numbers as a debug select menu whose value items point straight at
// the globals they edit. viewer_config_menu is meant to be polled: it opens the menu, returns 1
// while the open bit is set, and returns 0 once config_done has swapped that bit for the closed
// one. The backdrop menu edits three 16-bit copies of the colour bytes, which back_color_func
// packs together again. The part search lists what lies around the player and then closes the
// menus.
enum : s32 { kConfigX = 32, kConfigY = 52 };
// Developer switches the menu edits (flag_bit numbers).
enum : s32 { kRuvMenu = 0, kMotionLoop = 3884, kMotionStep = 3885, kDispFrame = 3886, kCelShading = 3887,
             kHideWall = 3915 };

void flag_edit(_DBG_SELECT* tp) { viewer_flag_edit_open(tp); }
void back_color(_DBG_SELECT* tp) { viewer_back_color_open(tp); }
void reload_toon(_DBG_SELECT*) {
  InitToon();
  dbg_close_all();
}
void cache_clear(_DBG_SELECT*) {
  dbg_close_all();
  reset_cache_system(0);
}

// Item constructors of the table below.
constexpr _DBG_ITEM func(const char* label, DbgMenuFunc f) {
  // The cast only suits the field's type: the labels are string literals and must not be written
  // through it.
  return {DBG_ITEM_FUNC, const_cast<char*>(label), nullptr, {.func = f}, 0, 0};
}
constexpr _DBG_ITEM bit(const char* label, s32 kind, s32 flag) {
  // A bit item carries its flag number where the other kinds carry their lower limit, and its data
  // is the start of the whole bit array. MotionLoop, for example, passes 3884 there.
  return {kind, const_cast<char*>(label), GameEnv.bit_flag, {.names = nullptr}, flag, 0};
}
constexpr _DBG_ITEM value(const char* label, s32 kind, void* data, s32 lo, s32 hi) {
  return {kind, const_cast<char*>(label), data, {.names = nullptr}, lo, hi};
}
constexpr _DBG_ITEM real(const char* label, f32* data, intptr_t step, s32 lo, s32 hi) {
  return {DBG_ITEM_FLOAT, const_cast<char*>(label), data, {.step = step}, lo, hi};
}

// g_fld_camera_no is a 32-bit word: it is edited as one (a 16-bit item
// would write half of it).
_DBG_ITEM config_items[kViewerConfigItems] = {
    func("Reset All    ", viewer_reset_all),
    func("flag edit    ", flag_edit),
    value("Light No.    ", DBG_ITEM_S16, &g_fld_light_no, 0, 4),
    value("Emv No.      ", DBG_ITEM_S32, &g_fld_camera_no, 0, 5),
    func("BackColor    ", back_color),
    bit("MotionLoop    ", DBG_ITEM_NBIT, kMotionLoop),
    bit("MotionStep    ", DBG_ITEM_BIT, kMotionStep),
    bit("DispFrame     ", DBG_ITEM_BIT, kDispFrame),
    value("DamageModel   ", DBG_ITEM_S16, &g_damge_model, 0, kViewerDamageMax),
    func("Reload cel.tm2", reload_toon),
    bit("Cel Shading   ", DBG_ITEM_BIT, kCelShading),
    func("Cache Clear   ", cache_clear),
    real("Walk V1       ", &g_walk_v1, 100, -100, 100),
    real("Walk K        ", &g_walk_k, 100, -100, 100),
    bit("RUV MENU      ", DBG_ITEM_BIT, kRuvMenu),
    real("SceneAmbient  ", &g_scene_ambient, 10, 0, 1),
    bit("HideWall      ", DBG_ITEM_NBIT, kHideWall),
    func("RsdSeach        ", viewer_rsd_search),
};

void config_done(_DBG_SELECT*) {
  gViewerFlag &= ~VIEWER_CONFIG_OPEN;
  // The file browsers use this same bit, so whichever opener is called next takes it.
  gViewerFlag |= VIEWER_CLOSED;
}

// ---- backdrop colour ----
_DBG_ITEM color_items[3] = {
    value("R", DBG_ITEM_S16_LOOP, &g_back_r, 0, 255),
    value("G", DBG_ITEM_S16_LOOP, &g_back_g, 0, 255),
    value("B", DBG_ITEM_S16_LOOP, &g_back_b, 0, 255),
};

void back_color_func(_DBG_SELECT*) {
  // The masks keep each component inside its own byte, and the lowest byte stays zero: 255, 128, 0
  // packs to 0xFF800000.
  const u32 c = (u32(g_back_r & 0xFF) << 24) | (u32(g_back_g & 0xFF) << 16) | (u32(g_back_b & 0xFF) << 8);
  g_back_color = static_cast<s32>(c);
  SetBkColor(c);
}
}  // namespace

s32 viewer_config_menu() {
  // Tested before the open bit, so the first call after a close only reports it. A further call
  // would open the menu again.
  if (gViewerFlag & VIEWER_CLOSED) {
    gViewerFlag &= ~VIEWER_CLOSED;
    return 0;
  }
  if (gViewerFlag & VIEWER_CONFIG_OPEN) return 1;
  _DBG_SELECT* tp = dbg_select_create(kConfigX, kConfigY, config_items, kViewerConfigItems, nullptr,
                                      VIEWER_MENU_CONFIG);
  // The flags are still untouched here, so the next call simply tries again.
  if (!tp) return 0;
  // Without this the open bit would outlast the menu, and later calls would keep returning 1
  // without opening anything.
  tp->done = config_done;
  gViewerFlag |= VIEWER_CONFIG_OPEN;
  return 1;
}

// The developer menu calls its entries in the control pass (0) and the
// drawing pass (1); the menu is opened and its closing taken in the control
// pass only.
s32 debug_viewer_config(s32 mode) { return mode == 0 ? viewer_config_menu() : 1; }

void viewer_reset_all(_DBG_SELECT*) {
  dbg_close_all();
  g_damge_model = 0;
  CurrentCamera = nullptr;
  GameFlag &= ~GAME_FLAG_KEEP;
  main_func_change2(kMainFuncStartScene, 3, 1, 1, 1);
  // Only the shared pointer is dropped. The model belongs to the viewer program, which frees it in
  // viewer_prg_done.
  g_gmo = nullptr;
}

_DBG_SELECT* viewer_back_color_open(_DBG_SELECT* parent) {
  // Shifted as unsigned because red fills the sign bit from 128 up: 0xFF000000 must give 255,
  // where a signed shift would give -1.
  const u32 c = static_cast<u32>(g_back_color);
  g_back_r = static_cast<s16>(c >> 24);
  g_back_g = static_cast<s16>((c >> 16) & 0xFF);
  g_back_b = static_cast<s16>((c >> 8) & 0xFF);
  _DBG_SELECT* tp = dbg_select_create(-1, -1, color_items, 3, parent, VIEWER_MENU_BACK_COLOR);
  // The colour therefore follows the edit while the menu is open, not when it closes. The items
  // are a static table, so the menu is not marked as their owner.
  if (tp) tp->func = back_color_func;
  return tp;
}

void viewer_rsd_list(_FLD_ENV* fld, const f32* pos) {
  fs_report("------------------ RSD SEARCH --------------------\n");
  if (!fld || !pos) return;
  _FLD_FIND* list = fld_find_obj(fld, pos, kViewerRsdRange);
  if (!list) return;
  // Rotations are held in radians and printed in degrees, so a quarter turn shows as 90.0.
  constexpr f32 kDeg = 180.0f / std::numbers::pi_v<f32>;
  // The list carries no count; an entry with a null name ends it.
  for (const _FLD_FIND* f = list; f->name; ++f) {
    const _FLD_OBJ& o = *f->mobj;
    fs_report("%s:%d(%d):(%.1f,%.1f,%.1f) (%.1f,%.1f,%.1f) (%.1f,%.1f,%.1f)\n", f->name, f->no, f->uid,
              double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), double(o.rot[0] * kDeg),
              double(o.rot[1] * kDeg), double(o.rot[2] * kDeg), double(o.scl[0]), double(o.scl[1]),
              double(o.scl[2]));
  }
  // The loop moved its own pointer, so the head is still at hand to release the whole list.
  _vq_free(list);
}

void viewer_rsd_search(_DBG_SELECT*) {
  viewer_rsd_list(map_fld_get(0), Player1 ? Player1->pos : nullptr);
  dbg_close_all();
}
