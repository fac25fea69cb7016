// Menu page 32: the friends.
#include "menu/ruv_32.h"
#include <algorithm>
#include <cstdio>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pic.h"
#include "platform/snd_if.h"
#include "script/scp_state.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
constexpr s32 kRowY = 140, kPitch = 23;
constexpr s32 kSprArrow = 10, kSprBar = 11, kSprThumb = 14, kSprPhoto = 20;
constexpr s32 kFntPos = 0, kFntCount = 2, kFntTxt = 6;
constexpr s32 kLevelHidden = -2, kLevelMin = -1, kLevelMax = 7;
constexpr char kUnknown[] = "？？？";

const COLONY_PARAM_SHEET_TAG* row_of(const RUV_32_WORK* p, s32 i) {
  return i >= 0 && i < p->count ? find_COLONY_PARAM_SHEET(p->friend_id[i]) : nullptr;
}
bool met(const RUV_32_WORK* p, s32 i) { return i >= 0 && i < p->count && p->friend_level[i] >= 0; }

void alpha_max(_EASY_SPR* s, f32 a) {
  if (s) s->inf.alpha_max = a;
}

// Texts 6 and 7: the explanation of friend i when met, else empty.
void explain(RUV_32_WORK* p, s32 i) {
  p->txt[0][0] = p->txt[1][0] = 0;
  const COLONY_PARAM_SHEET_TAG* r = met(p, i) ? row_of(p, i) : nullptr;
  if (!r) return;
  ruv_sheet_text(p->txt[0], r->txt);
  ruv_sheet_text(p->txt[1], r->txt2);
}

void position(RUV_32_WORK* p) {
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", p->cursor + p->scroll + 1);
}

// The eight visible rows for entries scroll .. scroll + 7.
void fill_rows(RUV_32_WORK* p) {
  for (s32 r = 0; r < RUV_32_ROWS; ++r) {
    const s32 i = p->scroll + r;
    p->name[r][0] = p->place[r][0] = 0;
    if (i >= p->count) {
      friend_ratio_icon_set(p->spr_ctrl2, 8 * r, kLevelHidden);
      continue;
    }
    if (met(p, i)) {
      if (const COLONY_PARAM_SHEET_TAG* row = row_of(p, i)) {
        ruv_sheet_text(p->name[r], row->name);
        ruv_sheet_text(p->place[r], row->place);
      }
    } else {
      std::snprintf(p->name[r], sizeof p->name[r], "%s", kUnknown);
      std::snprintf(p->place[r], sizeof p->place[r], "%s", kUnknown);
    }
    friend_ratio_icon_set(p->spr_ctrl2, 8 * r, p->friend_level[i]);
  }
}

void thumb_to(RUV_32_WORK* p) {
  if (_EASY_SPR* t = p->spr_ctrl[kSprThumb]) t->inf.destination[1] = f32(kRowY) + f32(p->scroll) * p->thumb_step;
}

void photo_hide(RUV_32_WORK* p) {
  for (s32 k : spr_photo_no) alpha_max(p->spr_ctrl[k], 0.0f);
}

// State 5: the photo of friend i read and shown in its frame.
void photo_open(RUV_32_WORK* p) {
  const s32 i = p->cursor + p->scroll;
  _EASY_SPR* s = p->spr_ctrl[kSprPhoto];
  easy_spr_tex_free(s);
  if (p->data) _vq_free(p->data);
  p->data = nullptr;
  char path[48];
  std::snprintf(path, sizeof path, "menu/ruv/photo/photo_fr%02d.tpl", i < p->count ? p->friend_id[i] : 0);
  const RuvPic pic = ruv_pic_read(path);
  p->data = pic.data;
  ruv_pic_texture(s, pic);
  for (s32 k : spr_photo_no) alpha_max(p->spr_ctrl[k], 255.0f);
  gh_trace("menu page 32 photo %d %s", i < p->count ? p->friend_id[i] : 0, pic.data ? "shown" : "missing");
}

// State 4's keys; true when the list moved or a state was chosen.
void list_keys(RUV_32_WORK* p) {
  const u32 trg = MPadData[0].trg;
  const s32 i = p->cursor + p->scroll;
  if (trg & RUV_KEY_DECIDE) {
    if (p->count <= 0) return;  // nobody listed: nothing to confirm
    if (met(p, i)) {
      PlaySe(0, RUV_SE_DECIDE);
      p->proc = 5;
    } else {
      PlaySe(0, RUV_SE_REFUSED);
    }
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->proc = 7;
    return;
  }
  const s32 cursor = p->cursor, scroll = p->scroll;
  if (!ruv_list_move(&p->cursor, &p->scroll, RUV_32_ROWS, p->count)) return;
  if (p->cursor != cursor)
    if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) a->inf.destination[1] = f32(kRowY + kPitch * p->cursor);
  if (p->scroll != scroll) {
    fill_rows(p);
    ruv_list_stripes(p->spr_ctrl, spr_tbl_32, 2, 8, p->scroll);
    thumb_to(p);
  }
  position(p);
  explain(p, p->cursor + p->scroll);
}
}  // namespace

void friend_ratio_icon_set(_EASY_SPR** marks, s32 first, s32 level) {
  if (!marks || first < 0 || first > RUV_32_MARKS - 8) return;
  for (s32 m = 0; m < 8; ++m) {
    _EASY_SPR* s = marks[first + m];
    if (!s) continue;
    if (level <= kLevelHidden) {
      s->inf.alpha_max = 0.0f;
      continue;
    }
    ruv_pic_texture(s, ruv_pic_pack(m <= level ? "bon_qx.tpl" : "ten.tpl"));
    s->inf.alpha_max = 255.0f;
  }
}

bool ruv_32_collect(RUV_32_WORK* p) {
  p->count = 0;
  const s32 rows = s32(param_util::rows_of<COLONY_PARAM_SHEET_TAG>(colony_param_sheet).size());
  // One byte more than the rows, so that an empty sheet still gets arrays.
  p->friend_id = static_cast<s8*>(_vq_malloc(u32(rows + 1)));
  p->friend_level = static_cast<s8*>(_vq_malloc(u32(rows + 1)));
  if (!p->friend_id || !p->friend_level) return false;
  std::fill_n(p->friend_id, rows + 1, s8(0));
  std::fill_n(p->friend_level, rows + 1, s8(0));
  // Each id once: a sheet whose ids repeat, lie past 127 or leave gaps
  // gives the friends it has, never a search without end.
  for (s32 id = 1; id <= RUV_32_ID_MAX && p->count < rows; ++id) {
    if (!find_COLONY_PARAM_SHEET(id)) continue;
    p->friend_id[p->count] = s8(id);
    p->friend_level[p->count++] = s8(std::clamp(scp_friend_point_get(id), kLevelMin, kLevelMax));
  }
  return true;
}

void ruv_32_build(RUV_32_WORK* p) {
  f32* as = &p->alpha_scale;
  if (!ruv_32_collect(p)) gh_trace("menu page 32 no memory for the list");
  gh_trace("menu page 32 friends %d", p->count);
  ruv_list_sprites(p->spr_ctrl, spr_tbl_32, 21, slide_part_no_32, 12, kSprThumb, kSprArrow, as);
  for (s32 k = 0; k < 21; ++k) {
    _EASY_SPR* s = p->spr_ctrl[k];
    if (!s) continue;
    s->inf.alpha_spd = 2.0f;
    if (k >= 2 && k <= kSprBar) {
      s->inf.flg |= EASY_MOVE;
      s->inf.move_spd = k < kSprArrow ? 1.0f : 2.0f;
    }
  }
  if (_EASY_SPR* bar = p->spr_ctrl[kSprBar]) {
    if (_EASY_SPR* arrow = p->spr_ctrl[kSprArrow]) bar->inf.ppos = arrow->inf.pos;
    bar->inf.flg |= EASY_PARENT_OWN_X;
  }
  p->thumb_h = ruv_list_knob_len(p->count, RUV_32_ROWS, RUV_32_RAIL);
  p->thumb_step = ruv_list_knob_step(p->count, RUV_32_ROWS, RUV_32_SPAN, p->thumb_h);
  if (_EASY_SPR* t = p->spr_ctrl[kSprThumb]) {
    t->spr.size[1] = f32(p->thumb_h / 2);
    t->inf.flg |= EASY_MOVE;
    t->inf.move_spd = 1.0f;
    t->inf.pos[1] = f32(kRowY);
    thumb_to(p);
  }
  for (s32 k = 0; k < RUV_32_MARKS; ++k) {
    _EASY_SPR_TBL row = spr_tbl2_32[0];
    row.px = s16(row.px + 12 * (k % 8));
    row.py = s16(row.py + kPitch * (k / 8));
    if ((p->spr_ctrl2[k] = ruv_spr_make(&row, as))) p->spr_ctrl2[k]->inf.alpha_spd = 1.0f;
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_32, 8, as);
  position(p);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", p->count);
  if (p->fnt_ctrl[kFntPos]) p->fnt_ctrl[kFntPos]->str = p->fnt_data[0];
  if (p->fnt_ctrl[kFntCount]) p->fnt_ctrl[kFntCount]->str = p->fnt_data[1];
  for (s32 r = 0; r < RUV_32_ROWS && r < p->count; ++r) {
    _EASY_FNT_TBL name = fnt_list_tbl_32[0], place = fnt_list_tbl_32[1];
    name.y = place.y = s16(kRowY + kPitch * r);
    if ((p->fnt_list_ctrl[r] = ruv_fnt_make(&name, as))) p->fnt_list_ctrl[r]->str = p->name[r];
    if ((p->fnt_list_ctrl2[r] = ruv_fnt_make(&place, as))) p->fnt_list_ctrl2[r]->str = p->place[r];
  }
  fill_rows(p);
  explain(p, 0);
  for (s32 k = 0; k < 2; ++k)
    if (p->fnt_ctrl[kFntTxt + k]) p->fnt_ctrl[kFntTxt + k]->str = p->txt[k];
  ruv_line_make_all(p->line_ctrl, line_tbl_32, 17, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprArrow]);
  ruv_length_scale = 0.0f;
  p->proc = 2;
}

bool ruv_32_step(RUV_32_WORK* p) {
  switch (p->proc) {
    case 2:
      if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_32, slide_part_no_32, 12, p->line_ctrl, line_tbl_32, nullptr, 17))
        p->proc = 3;
      break;
    case 3:
      if (!ruv_fade_in(&p->alpha_scale)) break;
      ruv_page_faded_in(p->spr_ctrl, slide_part_no_32, 12, p->line_ctrl, 17, &p->alpha_scale);
      p->proc = 4;
      break;
    case 4:
      list_keys(p);
      break;
    case 5:
      photo_open(p);
      p->proc = 6;
      break;
    case 6: {
      const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
      if (!(trg & (RUV_KEY_DECIDE | RUV_KEY_CANCEL)) && !(rpt & (RUV_KEY_UP | RUV_KEY_DOWN))) break;
      photo_hide(p);
      p->proc = 4;
      // A confirm only closes the photo; any other key is also the list's.
      if (!(trg & RUV_KEY_DECIDE)) list_keys(p);
      break;
    }
    case 7:
      if (ruv_fade_out(&p->alpha_scale)) p->proc = 8;
      break;
    default:
      break;
  }
  return p->proc == 8;
}

void ruv_32_free(RUV_32_WORK* p) {
  ruv_page_objects_free(p);
  ruv_spr_free_all(p->spr_ctrl2, RUV_32_MARKS);
  ruv_fnt_free_all(p->fnt_list_ctrl2, RUV_32_ROWS);
  if (p->data) _vq_free(p->data);
  if (p->friend_id) _vq_free(p->friend_id);
  if (p->friend_level) _vq_free(p->friend_level);
  p->data = nullptr;
  p->friend_id = p->friend_level = nullptr;
  p->count = 0;
}

void ctrl_menu_32(_TsSys* tp) {
  auto* p = static_cast<RUV_32_WORK*>(tp->work);
  ruv_32_build(p);
  for (;;) {
    if (ruv_32_step(p)) ruv_page_hand_back(tp, 0);
    TsWait(1);
  }
}

void dest_menu_32(_TsSys* tp) {
  auto* p = static_cast<RUV_32_WORK*>(tp->work);
  if (!p) return;
  ruv_32_free(p);
  _vq_free(p);
  tp->work = nullptr;
}

_TsSys* init_menu_32(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_32, dest_menu_32, sizeof(RUV_32_WORK));
  if (!tp) return nullptr;
  ruv_list_page_bar(w, &static_cast<RUV_32_WORK*>(tp->work)->alpha_scale, true);
  gh_trace("menu page 32 start");
  return tp;
}
