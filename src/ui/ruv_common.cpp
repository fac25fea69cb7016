// The menu page framework (see ruv_common.h).
#include "ui/ruv_common.h"
#include <algorithm>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "game/pc_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "platform/snd_if.h"

const char* const tex_name[RUV_TEX_NAMES] = {
    "",               "wallpaper01.tpl", "haikei02.tpl",   "",               "hikari.tpl",     "icon.tpl",
    "botton.tpl",     "green.tpl",       "menu_light.tpl", "battle_win.tpl", "bon_qx.tpl",     "bon_zk.tpl",
    "bon_po.tpl",     "bon_blue.tpl",    "f_icon1.tpl",    "f_icon2.tpl",    "f_icon3.tpl",    "f_icon4.tpl",
    "guard1.tpl",     "guard2.tpl",      "guard3.tpl",     "new.tpl",        "star.tpl",       "ten.tpl",
    "w_icon1.tpl",    "w_icon2.tpl",     "w_icon3.tpl",    "w_icon4.tpl",    "w_icon5.tpl",    "yajirusi.tpl",
    "yajirusi02.tpl", "yajirusi03.tpl",  "ruv_item01.tpl", "ruv_item02.tpl", "ruv_item03.tpl", "ruv_item04.tpl",
    "ruv_item05.tpl", "ruv_item06.tpl",  "ruv_item07.tpl", "updown.tpl",     "name.tpl",       "shosai_bg.tpl",
    "scrool_bar.tpl", "bon_coat.tpl",    "bon_qx1.tpl",    "bon_qx2.tpl",    "bon_qx3.tpl",    "bon_qx_e.tpl",
    "bon_zk_e.tpl",   "bon_po_e.tpl",
};

f32 ruv_length_scale;

namespace {
constexpr char kWallpaper[] = "wallpaper";
constexpr size_t kWallpaperLen = sizeof kWallpaper - 1;
constexpr f32 kScreenW = 640.0f;

// The first entry of the wallpaper pack whose name begins with "wallpaper".
void* wallpaper_entry() {
  if (!ruv_wall_data || !vqfa_check(ruv_wall_data, ruv_wall_size)) return nullptr;
  const s32 n = vqfa_nfile(ruv_wall_data);
  for (s32 i = 0; i < n; ++i)
    if (std::strncmp(vqfa_name(ruv_wall_data, i), kWallpaper, kWallpaperLen) == 0) return vqfa_data(ruv_wall_data, i);
  return nullptr;
}

// Alpha bookkeeping of the bottom bar while a page hides it.
constexpr s32 kBarSpr[6] = {10, 11, 12, 13, 14, 16};
constexpr s32 kBarFnt[3] = {7, 8, 9};
f32 alpha_max_bak[9];
f32* alpha_scale_bak[9];
const char* font_str_bak[3];

void bar_icons_show(_RUV_WORK* w) {
  for (s32 k : {29, 30, 10, 11, 13, 14}) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT);
}
void arrows_home(_RUV_WORK* w) {
  for (s32 k : {29, 30})
    if (_EASY_SPR* s = w->spr_ctrl[k]) s->inf.pos[1] = s->inf.destination[1] = f32(spr_tbl[k].py);
}
}  // namespace

void* ruv_tex_data(const char* name) {
  if (!name || !*name) return nullptr;
  if (std::strncmp(name, kWallpaper, kWallpaperLen) == 0)
    if (void* d = wallpaper_entry()) return d;
  u32 size = 0;
  void* pack = get_ruv_data(&size);
  return n_vqfa_search(pack, size, name);
}
void* ruv_tex_no_data(s32 tex_no) {
  return tex_no > 0 && tex_no < RUV_TEX_NAMES ? ruv_tex_data(tex_name[tex_no]) : nullptr;
}

namespace {
template <class T>
T* on_scale(T* o, f32* alpha_scale) {
  if (o && alpha_scale) {
    o->inf.alpha_scale = alpha_scale;
    o->inf.flg |= EASY_ALPHA_SCALE;
  }
  return o;
}
}  // namespace

_EASY_SPR* ruv_spr_make(const _EASY_SPR_TBL* row, f32* alpha_scale) {
  _EASY_SPR* s = on_scale(easy_spr_init_one(row, 0), alpha_scale);
  if (s)
    if (void* d = ruv_tex_no_data(row->tex_no)) easy_spr_tex_set(s, d, 0);
  return s;
}
_EASY_FNT* ruv_fnt_make(const _EASY_FNT_TBL* row, f32* alpha_scale) {
  return on_scale(easy_fnt_init_one(row, 0), alpha_scale);
}
_EASY_LINE* ruv_line_make(const _EASY_LINE_TBL* row, f32* alpha_scale) {
  return on_scale(easy_line_init_one(row, 0), alpha_scale);
}
void ruv_spr_make_all(_EASY_SPR** out, const _EASY_SPR_TBL* rows, s32 n, f32* alpha_scale) {
  for (s32 k = 0; k < n; ++k) out[k] = ruv_spr_make(&rows[k], alpha_scale);
}
void ruv_fnt_make_all(_EASY_FNT** out, const _EASY_FNT_TBL* rows, s32 n, f32* alpha_scale) {
  for (s32 k = 0; k < n; ++k) out[k] = ruv_fnt_make(&rows[k], alpha_scale);
}
void ruv_line_make_all(_EASY_LINE** out, const _EASY_LINE_TBL* rows, s32 n, f32* alpha_scale) {
  for (s32 k = 0; k < n; ++k) out[k] = ruv_line_make(&rows[k], alpha_scale);
}
void ruv_fnt_list_make(_EASY_FNT** out, const _EASY_FNT_TBL* row, s32 n, s32 pitch, f32* alpha_scale) {
  for (s32 k = 0; k < n; ++k) {
    _EASY_FNT_TBL r = *row;
    r.y = s16(r.y + k * pitch);
    out[k] = ruv_fnt_make(&r, alpha_scale);
  }
}
void ruv_spr_tex_name(_EASY_SPR* spr, const char* name) {
  if (!spr) return;
  if (void* d = ruv_tex_data(name)) easy_spr_tex_set(spr, d, 1);
}

void ruv_spr_free_all(_EASY_SPR** spr, s32 n) {
  for (s32 k = 0; k < n; ++k)
    if (_EASY_SPR* s = spr[k]) {
      easy_spr_tex_free(s);
      easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
      spr[k] = nullptr;
    }
}
void ruv_fnt_free_all(_EASY_FNT** fnt, s32 n) {
  for (s32 k = 0; k < n; ++k)
    if (fnt[k]) {
      easy_cmn_ctrl_cmd_set(&fnt[k]->inf, EASY_DELETE);
      fnt[k] = nullptr;
    }
}
void ruv_line_free_all(_EASY_LINE** line, s32 n) {
  for (s32 k = 0; k < n; ++k)
    if (line[k]) {
      easy_cmn_ctrl_cmd_set(&line[k]->inf, EASY_DELETE);
      line[k] = nullptr;
    }
}

void ruv_task_end(_TsSys** tp) {
  if (*tp) TsDoneOne(*tp);
  *tp = nullptr;
}

void ruv_page_faded_in(_EASY_SPR** spr, const s32* parts, s32 n, _EASY_LINE** line, s32 m, f32* alpha_scale) {
  for (s32 i = 0; i < n; ++i)
    if (_EASY_SPR* s = spr[parts[i]]) s->inf.flg |= EASY_ALPHA_SCALE;
  for (s32 i = 0; i < m; ++i)
    if (_EASY_LINE* l = line[i]) {
      l->inf.alpha_scale = alpha_scale;
      l->inf.flg |= EASY_ALPHA_SCALE;
    }
}

void ruv_bar_label(_RUV_WORK* w, s32 k, const char* str, f32* alpha_scale) {
  _EASY_FNT* f = w->fnt_ctrl[k];
  if (!f) return;
  f->str = str;
  f->inf.alpha_max = f->inf.alpha_now = 255.0f;
  f->inf.alpha_scale = alpha_scale;
  f->inf.flg |= EASY_ALPHA_SCALE;
}

_TsSys* ruv_page_create(_RUV_WORK* w, void (*ctrl)(_TsSys*), void (*done)(_TsSys*), u32 size) {
  void* work = _vq_malloc(size);
  if (!work) return nullptr;
  _TsSys* tp = _TsCreate(&TsCtrlGrp0, ctrl, RUV_PAGE_BLOCK);
  if (!tp) {
    _vq_free(work);
    return nullptr;
  }
  std::memset(work, 0, size);
  *static_cast<_RUV_WORK**>(work) = w;
  tp->work = work;
  tp->done_func = done;
  return tp;
}

// The menu's objects take the alpha factor, and its labels some their text,
// from the page that set them; a page that ends leaves them on the menu's
// own factor and an empty text, as its work (and what they point at in it)
// is freed with the task. The bottom bar's saved factors and texts likewise.
static void labels_off_page(_RUV_WORK* w, const void* work) {
  const auto lo = reinterpret_cast<std::uintptr_t>(work);
  const std::uintptr_t hi = lo + std::max<u32>(vq_block_size(work), sizeof(void*));
  auto inside = [&](const void* p) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    return a >= lo && a < hi;
  };
  auto scale_off = [&](f32*& scale) {
    if (inside(scale)) scale = &w->alpha_scale;
  };
  auto off = [&](_EASY_FNT* const* fonts, s32 n) {
    for (s32 k = 0; k < n; ++k)
      if (_EASY_FNT* f = fonts[k]) {
        scale_off(f->inf.alpha_scale);
        if (inside(f->str)) f->str = "";
      }
  };
  auto spr_off = [&](_EASY_SPR* const* sprites, s32 n) {
    for (s32 k = 0; k < n; ++k)
      if (_EASY_SPR* s = sprites[k]) scale_off(s->inf.alpha_scale);
  };
  off(w->fnt_ctrl, 11);
  off(w->fnt_ctrl2, 30);
  off(w->fnt_ctrl3, 3);
  off(w->fnt_ctrl4, 3);
  off(w->fnt_ctrl5, 2);
  spr_off(w->spr_ctrl, 31);
  spr_off(w->spr_ctrl2, 30);
  spr_off(w->spr_ctrl3, 2);
  spr_off(w->spr_ctrl4, 2);
  spr_off(w->spr_ctrl5, 2);
  for (f32*& scale : alpha_scale_bak) scale_off(scale);
  for (const char*& str : font_str_bak)
    if (inside(str)) str = "";
}

void ruv_page_hand_back(_TsSys* tp, s32 close) {
  _RUV_WORK* w = *static_cast<_RUV_WORK**>(tp->work);
  labels_off_page(w, tp->work);
  w->flg &= ~RUV_FLG_PAGE;
  if (close) w->flg |= RUV_FLG_CLOSE;
  w->sub_ctrl_ts = nullptr;
  TsDoneOne(tp);
  for (;;) TsWait(1);  // not reached: the running task ends above
}
void ruv_sub_page_end(_TsSys* tp) {
  _RUV_WORK* w = *static_cast<_RUV_WORK**>(tp->work);
  if (w->sub_ctrl_ts2 == tp) w->sub_ctrl_ts2 = nullptr;
  labels_off_page(w, tp->work);
  TsDoneOne(tp);
  for (;;) TsWait(1);
}
void ruv_page_replace(_TsSys* tp, _TsSys* next) {
  _RUV_WORK* w = *static_cast<_RUV_WORK**>(tp->work);
  w->sub_ctrl_ts = next;
  if (!next) w->flg &= ~RUV_FLG_PAGE;  // nothing to wait for: back to the menu
  labels_off_page(w, tp->work);
  TsDoneOne(tp);
  for (;;) TsWait(1);
}

bool ruv_fade_in(f32* a) {
  *a += (1.0f - *a) * 0.5f;
  if (*a < 0.99f) return false;
  *a = 1.0f;
  return true;
}
bool ruv_fade_out(f32* a, f32 floor) {
  *a *= 0.5f;
  if (*a > floor) return false;
  *a = 0.0f;
  return true;
}

s32 ruv_cur_ctrl(s32 dir, s32* row, s32* offset, s32 rows, s32 count, u32 trg) {
  if (count <= 0 || dir == 0 || rows <= 0) return -1;
  s32& r = *row;
  s32& o = *offset;
  if (dir < 0) {
    if (r + o > 0) {
      if (r > 0) --r;
      else --o;
    } else if (trg & RUV_KEY_UP) {
      r = (rows < count ? rows : count) - 1;
      o = count - r - 1;
    }
  } else {
    if (r + o < count - 1) {
      if (r < rows - 1) ++r;
      else {
        ++o;
        r = rows - 1;
      }
    } else if (trg & RUV_KEY_DOWN) {
      r = 0;
      o = 0;
    }
  }
  return 0;
}
s32 ruv_status_input() {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) return RUV_INPUT_NONE;
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    return RUV_INPUT_CANCEL;
  }
  const s32 r = (trg & RUV_KEY_LEFT) ? 0 : (trg & RUV_KEY_RIGHT) ? 1 : RUV_INPUT_NONE;
  if (r != RUV_INPUT_NONE) PlaySe(0, RUV_SE_MOVE);
  return r;
}

s32 ruv_cur_ctrl(s32 dir, s32* row, s32* offset, s32 rows, s32 count) {
  return ruv_cur_ctrl(dir, row, offset, rows, count, MPadData[0].trg);
}

s32 ruv_slide_in_ctrl(_EASY_SPR** spr, const _EASY_SPR_TBL* spr_rows, const s32* parts, s32 n, _EASY_LINE** line,
                      const _EASY_LINE_TBL* line_rows, const s32* line_parts, s32 m) {
  ruv_length_scale += (1.0f - ruv_length_scale) / 3.0f;
  s32 done = 0;
  if (ruv_length_scale >= 0.99f) {
    ruv_length_scale = 1.0f;
    done = 1;
  }
  const f32 edge = kScreenW * ruv_length_scale;
  for (s32 i = 0; spr && i < n; ++i) {
    const s32 k = parts[i];
    _EASY_SPR* s = spr[k];
    if (!s) continue;
    const f32 px = spr_rows[k].px, sx = spr_rows[k].sx;
    f32 vis = px > edge ? 0.0f : edge - px;
    if (vis > sx) vis = sx;
    s->spr.size[0] = vis / 2.0f;
    s->spr.uw = s32(vis);
  }
  for (s32 i = 0; line && i < m; ++i) {
    const s32 k = line_parts ? line_parts[i] : i;
    _EASY_LINE* l = line[k];
    if (!l) continue;
    const _EASY_LINE_TBL& r = line_rows[k];
    const f32 len = f32(r.x1 - r.x0);
    if (r.x0 > edge) l->inf.scale = 0.0f;
    else if (len > 0.0f && (edge - r.x0) / len < 1.0f) l->inf.scale = (edge - r.x0) / len;
    else l->inf.scale = 1.0f;
  }
  return done;
}

void ruv_bg_plus_onoff(_RUV_WORK* w, s32 mode, s32 type) {
  auto show = [w](s32 k) { easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT); };
  auto hide = [w](s32 k) { easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT); };
  switch (mode) {
    case 0:
      for (s32 k = 1; k <= 9; ++k) hide(k);
      break;
    case 1: {
      const s32 t = ((type % 3) + 3) % 3;
      if (t == 0) show(1), show(2);
      else if (t == 1) show(3);
      else show(4), show(5);
      show(6);
      show(7 + t);
      break;
    }
    case 2:
      if (type == 1) hide(1), hide(2), show(3);
      else if (type == 0) hide(3), show(1), show(2);
      hide(7 + (((type ^ 1) % 2) + 2) % 2);
      show(6);
      show(7 + ((type % 2) + 2) % 2);
      break;
    default:
      break;
  }
}

void ruv_buttonbar_onoff(_RUV_WORK* w, s32 on) {
  _EASY_CMN* objs[9] = {};
  for (s32 i = 0; i < 6; ++i) objs[i] = w->spr_ctrl[kBarSpr[i]] ? &w->spr_ctrl[kBarSpr[i]]->inf : nullptr;
  for (s32 i = 0; i < 3; ++i) objs[6 + i] = w->fnt_ctrl[kBarFnt[i]] ? &w->fnt_ctrl[kBarFnt[i]]->inf : nullptr;
  for (s32 i = 0; i < 9; ++i) {
    _EASY_CMN* o = objs[i];
    if (!o) continue;
    if (on) {
      o->alpha_max = alpha_max_bak[i];
      o->alpha_scale = alpha_scale_bak[i];
    } else {
      alpha_max_bak[i] = o->alpha_max;
      alpha_scale_bak[i] = o->alpha_scale;
      o->alpha_max = 0.0f;
    }
  }
  for (s32 i = 0; i < 3; ++i) {
    _EASY_FNT* f = w->fnt_ctrl[kBarFnt[i]];
    if (!f) continue;
    if (on) f->str = font_str_bak[i];
    else font_str_bak[i] = f->str;
  }
}

void ruv_main_material_as_change(_RUV_WORK* w, f32* scale, s32 on) {
  auto put = [scale, on](_EASY_CMN* o) {
    if (!o) return;
    o->alpha_scale = scale;
    if (on) o->flg |= EASY_ALPHA_SCALE;
    else o->flg &= ~EASY_ALPHA_SCALE;
  };
  for (s32 k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15})
    if (w->spr_ctrl[k]) put(&w->spr_ctrl[k]->inf);
  if (w->fnt_ctrl[6]) put(&w->fnt_ctrl[6]->inf);
}

const RuvMember& ruv_member(s32 party_id) {
  static constexpr RuvMember kRows[4] = {
      {0x3495fa, "bon_qx.tpl"}, {0xcc66cc, "bon_zk.tpl"}, {0x1ce1e8, "bon_po.tpl"}, {0x3495fa, "bon_blue.tpl"}};
  return kRows[party_id >= 1 && party_id <= 3 ? party_id - 1 : 3];
}

s32 ruv_view_member(const _RUV_WORK* w) {
  if (w->party_num <= 0) return -1;
  return w->view_party_no >= 0 && w->view_party_no < w->party_num ? w->view_party_no : 0;
}

const char* ruv_party_name(const _RUV_WORK* w, s32 slot) {
  static const char kAll[] = "ぜんいん";
  if (slot < 0 || slot >= w->party_num || slot >= 3) return kAll;
  const s32 id = w->party_id[slot];
  if (id < 1 || id >= PC_PARAM_NUM || !pc_param_work[id].chara_tag) return kAll;
  return pc_param_work[id].chara_tag->name;
}

void ruv_page_bar(_RUV_WORK* w, const s32 jump[2], f32* alpha_scale) {
  static const char kTitle[] = "ＲＵＶメニュー";
  const char* str[3] = {ruv_party_name(w, jump[0]), w->mode == 0 ? kTitle : nullptr, ruv_party_name(w, jump[1])};
  for (s32 i = 0; i < 3; ++i) ruv_bar_label(w, 7 + i, str[i], alpha_scale);
  ruv_page_bar_arrows(w);
}

void ruv_page_bar_arrows(_RUV_WORK* w) {
  arrows_home(w);
  bar_icons_show(w);
}

void ruv_side_jumps(s32 member, s32 party_num, s32 jump[2]) {
  jump[0] = member - 1 < -1 ? party_num - 1 : member - 1;
  jump[1] = member + 1 < party_num ? member + 1 : -1;
}

void ruv_member_bar(_RUV_WORK* w, s32 member, s32 jump[2], f32* alpha_scale) {
  const s32 v = member < 0 ? 0 : member, n = w->party_num > 1 ? w->party_num : 1;
  jump[0] = (v + n - 1) % n;
  jump[1] = (v + 1) % n;
  if (w->party_num > 1) ruv_page_bar(w, jump, alpha_scale);
  else ruv_list_page_bar(w, alpha_scale, true);
}

void ruv_page_arrows_out(_RUV_WORK* w) {
  arrows_home(w);
  for (s32 k : {29, 30}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
}

void ruv_common_test_reset() {
  ruv_length_scale = 0.0f;
  for (auto& a : alpha_max_bak) a = 0.0f;
  for (auto& a : alpha_scale_bak) a = nullptr;
  for (auto& s : font_str_bak) s = nullptr;
}
