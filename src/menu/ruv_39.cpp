// The enemy book's 3D viewer, menu page 39: the page, its data panel and
// its keys. The model lies in the field-object ring under the page's own
// camera; the page's 2D objects lie on the floor list beneath it, except the
// item icons, which the page draws onto the window list itself.
#include "menu/ruv_39.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs.h"
#include "engine/vq_lgt.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_items.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
// These index both spr_tbl_39 and spr_ctrl. The icons are created apart from sprites 0 to 2 and
// drawn by draw_menu_39.
constexpr s32 kSprIcon1 = 3, kSprIcon2 = 4;
constexpr s32 kCountShown = 999;

RUV_39_WORK* work_of(_TsSys* tp) { return static_cast<RUV_39_WORK*>(tp->work); }

void hide_icon(_EASY_SPR* s) {
  if (s) s->inf.alpha_max = s->inf.alpha_now = 0.0f;
}

// One dropped item: its name on the text, its kind's icon on the sprite; a
// name of exactly "0" leaves both empty.
void show_item(char* text, _EASY_SPR* icon, const char (&name)[32]) {
  // 33 bytes hold a name that fills its 32-byte field, plus the terminator.
  ruv_sheet_text(text, 33, name, sizeof name);
  // The icon can be left alone here because update_ruv_39_info has hidden both before calling.
  if (!text[0]) return;
  const ITEM_PARAM_SHEET_TAG* row = find_name_ITEM_PARAM_SHEET(text);
  if (!icon) return;
  // A name without a row in the item sheet falls back to icon number 0.
  ruv_spr_tex_name(icon, ruv_item_icon(row ? row->icon_no : 0));
  // Only the maximum is raised; alpha_now keeps the 0 that hide_icon gave it.
  icon->inf.alpha_max = 255.0f;
}

// The 2D list and the effect scene given back (once).
void restore(RUV_39_WORK* p) {
  // ctrl_menu_39 calls this before opening the next page and free_objects calls it again later.
  // Without the flag the second call would put old_prim back over whatever that page has set.
  if (!p->built) return;
  SetDraw2dPrim(p->old_prim);
  CC_EFM_EffectScene(0);
  p->built = false;
}

void free_objects(RUV_39_WORK* p) {
  // Loaders are cut loose before the model, camera and 2D objects go, as they hold a pointer to
  // this page.
  ruv_39_obj_read_cancel_all(p);
  ruv_39_release(p);
  restore(p);
  if (p->pushed) {
    p->pushed = false;
    // CurrentCamera points into the page's work, so it has to be popped before that work goes. The
    // matrices were last computed for the page's camera and are worked out again for the one
    // restored.
    camera_pop();
    if (CurrentCamera) camera_calc_matrix(CurrentCamera);
  }
  ruv_spr_free_all(p->spr_ctrl, 5);
  ruv_fnt_free_all(p->fnt_ctrl, 17);
  ruv_line_free_all(p->line_ctrl, 1);
}
}  // namespace

s32 get_next_book_enemy(s32 now, s32 change) {
  const s32 count = ruv_book_count(RUV_BOOK_ENEMY);
  s32 n = now;
  // At most one full round, so the loop ends even if no entry is known. With 50 rows, stepping +1
  // from 50 gives 51, which wraps to 1. With no rows, now comes straight back.
  for (s32 k = 0; k < count; ++k) {
    n += change;
    if (n < 1) n = count;
    if (n > count) n = 1;
    if (ruv_book_known(RUV_BOOK_ENEMY, n)) return n;
  }
  return now;
}

void update_ruv_39_info(RUV_39_WORK* p) {
  const s32 n = p->w->view_party_no;
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%03d", n);
  for (auto& t : p->text) t[0] = 0;
  hide_icon(p->spr_ctrl[kSprIcon1]);
  hide_icon(p->spr_ctrl[kSprIcon2]);
  const s32 id = ruv_book_enemy_id(n);
  // The enemy id counts only if the book has a row n; otherwise r is null and the panel is
  // blanked.
  const ENEMY_PARAM_SHEET_TAG* r = find_ENEMY_BOOK_PARAM_SHEET(n) ? find_ENEMY_PARAM_SHEET(id) : nullptr;
  if (!r) {
    // Index 0 is left out, so the entry number still shows.
    for (s32 k = 1; k < 6; ++k) std::strcpy(p->fnt_data[k], " ");
    return;
  }
  ruv_sheet_text(p->text[0], r->name);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", r->hp_max_2);
  ruv_fmt_zen(p->fnt_data[2], sizeof p->fnt_data[2], "%d", r->experience_2);
  ruv_fmt_zen(p->fnt_data[3], sizeof p->fnt_data[3], "%d", r->money_2);
  show_item(p->text[1], p->spr_ctrl[kSprIcon1], r->item1);
  show_item(p->text[2], p->spr_ctrl[kSprIcon2], r->item2);
  // The index is checked against 0 to 255 before the array is read; an id outside shows 0.
  const s32 first = id >= 0 && id < 256 ? GameEnv.enemy2[id] : 0;
  ruv_fmt_zen(p->fnt_data[4], sizeof p->fnt_data[4], "%d", first);
  // Capped while still unsigned, so a huge count cannot turn negative: 1500 shows as 999.
  ruv_fmt_zen(p->fnt_data[5], sizeof p->fnt_data[5], "%d", s32(std::min<u32>(ruv_book_kills(id), kCountShown)));
}

void ruv_39_camera_fit(RUV_39_WORK* p, s32 n) {
  const ENEMY_BOOK_PARAM_SHEET_TAG* b = find_ENEMY_BOOK_PARAM_SHEET(n);
  // Without a row the camera keeps the view it had.
  if (!b || !find_ENEMY_PARAM_SHEET(b->enemy_id)) return;
  // A row without a usable scale is shown at its own size.
  const f32 s = std::isfinite(b->scale) && b->scale != 0.0f ? b->scale : 1.0f;
  const f32 u = std::isfinite(b->updown) ? b->updown : 0.0f;
  // A larger scale brings the camera nearer: scale 2 with updown 1 gives 5, -5 + 2 = -3 and -35.
  // Scale 1 with updown 0 gives the view set in ruv_39_build. The divisions rely on s not being 0.
  p->cam.view[0] = 10.0f / s;
  p->cam.view[1] = -10.0f / s + u * s;
  p->cam.view[2] = -70.0f / s;
  camera_calc_matrix(&p->cam);
}

void ruv_39_light() {
  // The unit vector from pos towards the origin: pos has length about 1452.6, and 700 / 1452.6 is
  // 0.4819. Change the two together.
  static const f32 dir[4] = {0.4819f, 0.619586f, 0.619586f, 0.0f};
  static const f32 pos[4] = {-700.0f, -900.0f, -900.0f, 1.0f};
  static const f32 col0[4] = {0.59f, 0.59f, 0.49f, 1.0f};
  static const f32 col1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  SetLight(0, 1, dir);
  SetLightPos(0, pos);
  SetLightColorF(0, 0, col0);
  SetLightColorF(0, 1, col1);
  SetFog(0, -1.0f, 0.0f, 1000000.0f, 10000000.0f);
}

void ruv_39_build(RUV_39_WORK* p) {
  f32* as = &p->alpha_scale;
  p->count = ruv_book_count(RUV_BOOK_ENEMY);
  CC_EFM_EffectScene(2);
  // The list in use is kept for restore, and built records that there is something to give back.
  p->old_prim = SetDraw2dPrim(FloorPrim);
  p->built = true;
  if (CurrentCamera) {
    // Starts from a copy so that fields not set below keep the running camera's values.
    p->cam = *CurrentCamera;
  } else {
    p->cam = {};
    camera_init(&p->cam);
  }
  const f32 view[4] = {10.0f, -10.0f, -70.0f, 0.0f}, base[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  std::memcpy(p->cam.view, view, sizeof view);
  std::memcpy(p->cam.base, base, sizeof base);
  p->cam.rx = p->cam.ry = p->cam.rz = 0.0f;
  p->cam.projection = 879.193f;
  p->cam.fov = 20.0f;
  p->cam.type = 0;
  p->cam.obj = nullptr;
  // Pushed before CurrentCamera is redirected, so that camera_pop brings the former one back.
  camera_push();
  p->pushed = true;
  CurrentCamera = &p->cam;
  camera_calc_matrix(&p->cam);
  ruv_39_obj_read_start(p, p->w->view_party_no);
  ruv_39_camera_fit(p, p->w->view_party_no);

  ruv_spr_make_all(p->spr_ctrl, spr_tbl_39, 3, as);
  for (s32 k : {kSprIcon1, kSprIcon2})
    if (_EASY_SPR* s = easy_spr_init_one(&spr_tbl_39[k], 1)) {
      s->inf.alpha_scale = as;
      s->inf.flg |= EASY_ALPHA_SCALE;
      s->inf.alpha_spd = 1.0f;
      p->spr_ctrl[k] = s;
    }
  for (s32 k : slide_part_no_39)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_39, 17, as);
  // Maps buffers to texts: the entry number goes to 2, the five figures to 12 to 16, the enemy's
  // name to 3 and the item names to 10 and 11.
  const s32 data_at[6] = {2, 12, 13, 14, 15, 16}, text_at[3] = {3, 10, 11};
  for (s32 k = 0; k < 6; ++k)
    if (p->fnt_ctrl[data_at[k]]) p->fnt_ctrl[data_at[k]]->str = p->fnt_data[k];
  for (s32 k = 0; k < 3; ++k)
    if (p->fnt_ctrl[text_at[k]]) p->fnt_ctrl[text_at[k]]->str = p->text[k];
  // Has to follow the creation of the icon sprites, because it sets their texture and alpha.
  update_ruv_39_info(p);
  ruv_line_make_all(p->line_ctrl, line_tbl_39, 1, nullptr);
  ruv_length_scale = 0.0f;
  p->proc = 2;
}

// Runs on each change of entry, on cancel and again from free_objects, so ruv_39_release_shown
// also gets called when nothing is shown any more.
void ruv_39_release(RUV_39_WORK* p) {
  vq_heap_reset_current();
  _FsAllocWXCansel();
  if (p->tp) static_cast<RUV_39_READ_WORK*>(p->tp->work)->cancel = 36;
  p->tp = nullptr;
  ruv_39_release_shown(p);
}

bool ruv_39_input(RUV_39_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    ruv_39_release(p);
    return true;
  }
  s32 dir = 0;
  if (rpt & RUV_KEY_LEFT) dir = -1;
  else if (rpt & RUV_KEY_RIGHT) dir = 1;
  if (!dir) return false;
  const s32 e = get_next_book_enemy(p->w->view_party_no, dir);
  if (e == p->w->view_party_no) return false;
  p->w->view_party_no = e;
  update_ruv_39_info(p);
  PlaySe(0, RUV_SE_MOVE);
  // The old model and loader go before the new start; the other way round, the new loader's reads
  // would be cancelled.
  ruv_39_release(p);
  ruv_39_obj_read_start(p, e);
  ruv_39_camera_fit(p, e);
  return false;
}

_TsSys* init_menu_39(_RUV_WORK* w) {
  map_fld_free(NextFld, 0);
  _TsSys* tp = ruv_detail_open(w, RUV_BOOK_ENEMY, ctrl_menu_39, dest_menu_39, sizeof(RUV_39_WORK), "ブックメイン", "39");
  if (!tp) return nullptr;
  // ruv_detail_open takes only the control and end functions, so the draw function is set here.
  tp->draw_func = draw_menu_39;
  RUV_39_WORK* p = work_of(tp);
  p->pos[0] = 215.0f;
  p->pos[1] = 335.0f;
  return tp;
}

// Runs its own loop instead of ruv_detail_run, because the light is set each frame and the 2D list
// has to be given back before the next page opens.
void ctrl_menu_39(_TsSys* tp) {
  RUV_39_WORK* p = work_of(tp);
  ruv_39_build(p);
  for (;;) {
    TsWait(1);
    ruv_39_light();
    const s32 step = ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, spr_tbl_39, slide_part_no_39, 3,
                                        p->line_ctrl, line_tbl_39, 1);
    // Keys count only while the page step reports input. Cancel does not end the task; it starts
    // the fade, and the page is replaced once that is done.
    if (step == RUV_LIST_INPUT && ruv_39_input(p)) {
      ruv_page_arrows_out(p->w);
      p->proc = RUV_LIST_FADE_OUT;
    }
    if (step == RUV_LIST_DONE) {
      restore(p);
      ruv_page_replace(tp, init_menu_33(p->w));
    }
  }
}

void draw_menu_39(_TsSys* tp) {
  RUV_39_WORK* p = work_of(tp);
  if (!p) return;
  // Only the two icons go to the window list; the previous list is put back for whatever draws
  // next.
  _PRIM_LIST* old = SetDraw2dPrim(WindowPrim);
  easy_spr_draw_one(p->spr_ctrl[kSprIcon1]);
  easy_spr_draw_one(p->spr_ctrl[kSprIcon2]);
  SetDraw2dPrim(old);
}

void dest_menu_39(_TsSys* tp) { ruv_detail_dest(tp, free_objects); }
