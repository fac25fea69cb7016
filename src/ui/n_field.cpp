// The field overlays: centred string list, room name and status display
// (see n_field.h).
#include "ui/n_field.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/sjistoucs2.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

// Builds two overlays out of easy sprites and fonts. Each belongs to a task whose work block is
// also published in a global, and that global tells callers whether the overlay exists. The string
// list calls create their task on demand, write text into the work and then fit the box to it,
// while ctrl_roomname counts down and fades it out. The status display has no control step:
// draw_status decides each frame whether to show it, refreshes the panels and sets the brightness.
// The objects point into the work block for position, alpha factor and text, so the done functions
// order their deletion before freeing it.
STR_LIST_WORK* str_list_work;
s32 RoomNameDisplayFlag = 1;
STATUS_WORK* status_work;

// Rows: position, size, texture rectangle, colour (alpha 0 at start), alpha
// max, texture, priority.
const _EASY_SPR_TBL spr_roomname_tbl[3] = {
    {0, -20, 114, 40, 0, 5, 114, 60, 0x00FFFFFF, 255, 0, 1, 0},
    {0, -22, 114, 5, 0, 0, 114, 5, 0x00FFFFFF, 255, 0, 2, 0},
    {0, 0, 114, 5, 0, 65, 114, 5, 0x00FFFFFF, 255, 0, 2, 0},
};
const _EASY_FNT_TBL fnt_roomname_tbl = {4, -9, 18, 18, 0x00FFFFFF, 255, 0, 3, nullptr, {}};

// Panel objects start hidden (alpha max 0) until their member is known.
const _EASY_SPR_TBL spr_status_tbl[kStatusSprites] = {
    {83, 423, 128, 78, 0, 0, 128, 78, 0x00FFFFFF, 0, 2, 10, 0},
    {43, 400, 16, 16, 0, 0, 64, 64, 0x00FFFFFF, 0, 7, 11, 0},
    {83, 423, 128, 78, 0, 0, 128, 78, 0x00FFFFFF, 0, 2, 10, 0},
    {43, 400, 16, 16, 0, 0, 64, 64, 0x00FFFFFF, 0, 7, 11, 0},
    {83, 423, 128, 78, 0, 0, 128, 78, 0x00FFFFFF, 0, 2, 10, 0},
    {43, 400, 16, 16, 0, 0, 64, 64, 0x00FFFFFF, 0, 7, 11, 0},
    {525, 445, 195, 25, 0, 0, 195, 25, 0x00FFFFFF, 255, 3, 10, 0},
};
// The order of these five rows is relied on elsewhere: StartStatus binds row 0 to the name and
// rows 3 and 4 to the two numbers, and panel_alpha counts five fonts to a panel. Rows with a null
// string get their text there.
#define STATUS_PANEL_FONTS                                                          \
  {52, 400, 18, 18, 0x00FFFFFF, 0, 0, 12, nullptr, {}},                             \
      {40, 423, 18, 18, 0x00CCFFCC, 0, EASY_TIGHT2, 12, "\x82\x67\x82\x6F", {}},    \
      {40, 446, 18, 18, 0x00CCFFCC, 0, EASY_TIGHT2, 12, "\x82\x65\x82\x6F", {}},    \
      {124, 423, 18, 18, 0x00FFFFFF, 0, EASY_TIGHT2 | EASY_RIGHT, 12, nullptr, {}}, \
      {124, 446, 18, 18, 0x00FFFFFF, 0, EASY_TIGHT2 | EASY_RIGHT, 12, nullptr, {}}
// Fonts 0 to 14 are the three panels, 15 is a fixed label and 16 the money. Only the last two
// start with an alpha max of 255, since they depend on no member.
const _EASY_FNT_TBL fnt_status_tbl[kStatusFonts] = {
    STATUS_PANEL_FONTS,
    STATUS_PANEL_FONTS,
    STATUS_PANEL_FONTS,
    {584, 446, 18, 18, 0x00FFFFFF, 255, 0, 12, "\x82\x6C\x82\x73", {}},
    {580, 446, 18, 18, 0x00FFFFFF, 255, EASY_RIGHT, 12, nullptr, {}},
};
#undef STATUS_PANEL_FONTS
const char* const tex_name2[8] = {nullptr,      "battle_hpfp.tpl", "hyuji_status.tpl", "hyuji_mt.tpl",
                                  "bon_qx.tpl", "bon_zk.tpl",      "bon_po.tpl",       "bon_blue.tpl"};

namespace {
constexpr s32 kLineStep = 18;
constexpr f32 kBoxY = 50.0f, kCentreX = 320.0f;
// Counted in calls of draw_status that reach status_hidden.
constexpr s32 kStillFrames = 60;
constexpr s32 kIconTexBase = 4, kIconTexOther = 7;
const f32 kPanelPos[3][4] = {{134, 0, 0, 0}, {268, 0, 0, 0}, {402, 0, 0, 0}};

// Copies at most max - 1 bytes of a Shift-JIS string, never ending inside a
// double-byte character; null copies nothing.
void sjis_copy(char* dst, const char* src, s32 max) {
  // n ends as the number of whole characters' bytes that fit. With max 128 and n at 126, a
  // double-byte character would need 128 bytes, more than the 127 allowed, so the copy stops at
  // 126.
  s32 n = 0;
  while (src && src[n]) {
    // A lead byte right before the terminator counts as one byte, so the scan can't step over the
    // end of the string.
    const s32 step = sjis_is_lead(u8(src[n])) && src[n + 1] ? 2 : 1;
    if (n + step > max - 1) break;
    n += step;
  }
  // src may be null here, but then n is 0 and memcpy is not reached.
  if (n) std::memcpy(dst, src, size_t(n));
  dst[n] = 0;
}

// Bytes of a line less its full-width blanks.
s32 line_width(const char* s) {
  // The result is in half-width columns: a double-byte character adds 2, other bytes add 1, and a
  // full-width blank adds only 1. Two full-width digits and a full-width blank give 5.
  s32 len = 0;
  for (const char* p = s; *p;) {
    if (u8(p[0]) == 0x81 && u8(p[1]) == 0x40) {
      len += 1;
      p += 2;
      continue;
    }
    const s32 step = sjis_is_lead(u8(*p)) && p[1] ? 2 : 1;
    len += step;
    p += step;
  }
  return len;
}

// A sprite's texture is released before its delete command is set. The slots are nulled so that
// the work keeps no pointer to an object on its way out. Empty slots, left by a failed creation,
// are accepted.
void delete_objects(_EASY_SPR** spr, s32 ns, _EASY_FNT** fnt, s32 nf) {
  for (s32 k = 0; k < ns; ++k) {
    if (!spr[k]) continue;
    easy_spr_tex_free(spr[k]);
    easy_cmn_ctrl_cmd_set(&spr[k]->inf, EASY_DELETE);
    spr[k] = nullptr;
  }
  for (s32 k = 0; k < nf; ++k) {
    if (fnt[k]) easy_cmn_ctrl_cmd_set(&fnt[k]->inf, EASY_DELETE);
    fnt[k] = nullptr;
  }
}

// A task under a per-map anchor (its group's when there is none) with a
// cleared work of W and its done function; null when either cannot be had.
template <class W>
W* per_map_work(_TsSys* anchor, _TsGrp* grp, TsFunc ctrl, TsFunc done) {
  _TsSys* tp = anchor ? _TsChild(anchor, ctrl, 0) : _TsCreate(grp, ctrl, 0);
  if (!tp) return nullptr;
  auto* w = static_cast<W*>(_vq_malloc(sizeof(W)));
  if (!w) {
    // Without a work block the task has nothing to run on, so it is ended before its work and done
    // function are set.
    TsDoneOne(tp);
    return nullptr;
  }
  // Callers rely on the zeroes: mode 0 is a new list, draw 0 a hidden panel, and icon_id 0 matches
  // no valid party id, so the first refresh binds the icon.
  std::memset(w, 0, sizeof *w);
  w->tp = tp;
  tp->work = w;
  tp->done_func = done;
  return w;
}

void* menu_texture(const char* name) {
  u32 size = 0;
  void* pack = get_ruv_data(&size);
  return n_vqfa_search(pack, size, name);
}

// The list's objects: everything follows the box position and the shared
// alpha factor.
void attach(_EASY_CMN* c, f32* parent, f32* scale) {
  // parent may be null, as for the money objects, whose table positions stand alone. scale must
  // point into memory that lives as long as the object, because one float there dims the whole
  // overlay.
  c->ppos = parent;
  c->flg |= EASY_PARENT_ADD | EASY_ALPHA_SCALE;
  c->alpha_scale = scale;
}

// The per-frame work is in draw_status, which StartStatus installs as the task's draw function.
void status_ctrl(_TsSys*) {}

// The party member of slot k when it can show a panel: ids 1..3 with a
// run-time record built from the character sheet.
_PC_PARAM_WORK* panel_member(s32 k) {
  // The id is checked before it is used for the lookup; the record may still be null, which
  // callers treat as no member.
  const s32 id = GameEnv.party_id[k];
  if (id < 1 || id > 3) return nullptr;
  return pc_param_rec(id);
}

// Panel k owns sprites 2k and 2k + 1 and fonts 5k to 5k + 4. For k = 2 these are sprites 4 and 5
// and fonts 10 to 14, so the money objects behind them are never touched.
void panel_alpha(STATUS_WORK* w, s32 k, f32 a_max) {
  for (s32 s = 2 * k; s < 2 * k + 2; ++s)
    if (w->spr_ctrl[s]) w->spr_ctrl[s]->inf.alpha_max = a_max;
  for (s32 f = 5 * k; f < 5 * k + 5; ++f)
    if (w->fnt_ctrl[f]) w->fnt_ctrl[f]->inf.alpha_max = a_max;
}

// dst must hold 32 bytes. The longest s32 has a sign and ten digits, which grow to 21 bytes plus
// the terminator once the digits are full-width.
void print_number(char* dst, s32 value) {
  std::snprintf(dst, 32, "%d", value);
  strnum_han2zen(dst, 32, 0);
}

// Whether the status display is to be hidden this frame.
bool status_hidden(STATUS_WORK* w) {
  // There is no early return, because the tests also keep w->time and w->alpha_scale up to date.
  // It must therefore run once per drawn frame.
  bool hide = false;
  if (GameFlag & GAME_FLAG_BATTLE_SCENE) hide = true, w->time = 0;
  if (GameFlag & GAME_FLAG_MENU) hide = true;
  // Option 2 drops the brightness to 0 at once instead of letting it fade.
  if (GameEnv.opt_stat_draw == 2) hide = true, w->alpha_scale = 0.0f;
  _OBJECT* p = Player1;
  if (p && (p->stat & OBJ_STAT_EVENT)) hide = true, w->time = 0;
  // Option 1 shows the display only while the player stands still. Movement resets the count, and
  // the display returns on the 60th still frame in a row. Without a player the count simply runs
  // on.
  if (GameEnv.opt_stat_draw == 1) {
    if (p && (p->pad_move[0] != 0.0f || p->pad_move[1] != 0.0f || p->pad_move[2] != 0.0f)) {
      std::memcpy(w->obj_pos, p->pos, sizeof w->obj_pos);
      w->time = 0;
    } else {
      ++w->time;
    }
    if (w->time < kStillFrames) hide = true;
  }
  return hide;
}

// Runs only while the display is shown, so the numbers stay as they were during a fade-out.
void status_refresh(STATUS_WORK* w) {
  for (s32 k = 0; k < 3; ++k) {
    _PC_PARAM_WORK* pc = panel_member(k);
    if (!pc) continue;
    const s32 id = GameEnv.party_id[k];
    // The texture is looked up only when the slot's id changes; id 2 takes entry 4 + 2 - 1 = 5 of
    // tex_name2. The id is stored even when the lookup fails, so it is not repeated every frame.
    if (w->icon_id[k] != id) {
      if (void* tex = menu_texture(tex_name2[kIconTexBase + id - 1])) easy_spr_tex_set(w->spr_ctrl[2 * k + 1], tex, 1);
      w->icon_id[k] = id;
    }
    // The sheet's name field is copied at its full width and terminated here, so it must be at
    // least one byte shorter than w->name[k].
    std::memcpy(w->name[k], pc->chara_tag->name, sizeof pc->chara_tag->name);
    w->name[k][sizeof pc->chara_tag->name] = 0;
    print_number(w->fnt_data[2 * k], pc->save->hp);
    print_number(w->fnt_data[2 * k + 1], pc->save->fp);
    // The panel is lit after its icon, name and numbers are in place, and only on the change from
    // hidden to shown.
    if (!w->draw[k]) {
      panel_alpha(w, k, 255.0f);
      w->draw[k] = 1;
      gh_trace("status panel %d on", k);
    }
  }
  print_number(w->fnt_data[6], GameEnv.money);
}
}  // namespace

// ---- the string list

STR_LIST_WORK* CenterStrListStart() {
  if (str_list_work) return str_list_work;
  auto* w = per_map_work<STR_LIST_WORK>(TsCtrlGrp1_Dest, &TsCtrlGrp1, ctrl_roomname, dest_roomname);
  if (!w) return nullptr;
  w->alpha_scale = 1.0f;
  // Published before the resize below, which works on the global and does nothing while it is
  // null.
  str_list_work = w;
  void* tex = menu_texture("yesno.tpl");
  for (s32 k = 0; k < 3; ++k) {
    _EASY_SPR* s = easy_spr_init_one(&spr_roomname_tbl[k], 0);
    w->spr_ctrl[k] = s;
    if (!s) continue;
    attach(&s->inf, w->pos, &w->alpha_scale);
    s->inf.alpha_spd = 4.0f;
    s->spr.org[0] = -1.0f;
    if (k == 0) s->spr.org[1] = -1.0f;
    if (tex) easy_spr_tex_set(s, tex, 0);
  }
  for (s32 k = 0; k < kStrListLines; ++k) {
    _EASY_FNT_TBL row = fnt_roomname_tbl;
    row.y = s16(row.y + kLineStep * k);
    _EASY_FNT* f = easy_fnt_init_one(&row, 0);
    w->fnt_ctrl[k] = f;
    if (!f) continue;
    attach(&f->inf, w->pos, &w->alpha_scale);
    f->inf.alpha_spd = 4.0f;
    // The font is bound to the buffer itself, so later calls change the text by writing into
    // fnt_data.
    f->str = w->fnt_data[k];
  }
  center_str_list_resize();
  return w;
}

s32 CenterStrListAdd(const char* str, s32 erase_time) {
  STR_LIST_WORK* w = CenterStrListStart();
  if (!w) return 0;
  if (w->mode == 2) return -1;
  w->mode = 1;
  // A full list still returns its count of 7, and its erase time is left alone.
  if (w->regist_num >= kStrListLines) {
    gh_dev_line("string list: full, \"%.64s\" not added", str ? str : "");
    return w->regist_num;
  }
  sjis_copy(w->fnt_data[w->regist_num++], str, kStrListBytes);
  // The list has a single timer, so the longest time asked for governs all strings. Passing 0 does
  // not stop a countdown already running.
  w->erase_time = std::max(w->erase_time, erase_time);
  center_str_list_resize();
  gh_trace("strlist add %.64s %d -> %d", str ? str : "", erase_time, w->regist_num);
  return w->regist_num;
}

s32 CenterStrListSub(const char* str) {
  STR_LIST_WORK* w = str_list_work;
  if (!w) return 0;
  if (w->mode == 2) return -1;
  w->mode = 1;
  // The key is cut in the same way as the stored lines, so a string that was shortened when added
  // is still found.
  char key[kStrListBytes];
  sjis_copy(key, str, kStrListBytes);
  for (s32 k = 0; k < w->regist_num; ++k) {
    if (std::strcmp(w->fnt_data[k], key) != 0) continue;
    // Later strings move up one slot, since the list must stay without gaps: the resize looks only
    // at the first regist_num lines.
    for (s32 j = k; j + 1 < w->regist_num; ++j) std::memcpy(w->fnt_data[j], w->fnt_data[j + 1], kStrListBytes);
    w->fnt_data[--w->regist_num][0] = 0;
    break;
  }
  const s32 left = w->regist_num;
  gh_trace("strlist sub %.64s -> %d", key, left);
  // This also closes a list that was already empty. The work must not be used after the end call,
  // hence the return without a resize.
  if (left == 0) {
    CenterStrListEnd();
    return 0;
  }
  center_str_list_resize();
  return left;
}

// Starts the list when there is none, even if str is null; a null str then leaves the line empty.
void CenterStrListCtrl(const char* str, s32 str_no) {
  if (str_no < 0 || str_no >= kStrListLines) return;
  STR_LIST_WORK* w = CenterStrListStart();
  if (!w || w->mode == 1) return;
  w->mode = 2;
  char* line = w->fnt_data[str_no];
  sjis_copy(line, str, kStrListBytes);
  // Done in place after the copy. Digits and blanks grow from one byte to two, and the result is
  // cut to the same buffer size.
  strnum_han2zen(line, kStrListBytes, 2);
  center_str_list_resize();
  gh_trace("strlist line %d %.64s", str_no, str ? str : "");
}

void CenterStrListEnd() {
  if (!str_list_work) return;
  gh_trace("strlist end");
  if (_TsSys* tp = str_list_work->tp) TsDoneOne(tp);
}

void center_str_list_resize() {
  STR_LIST_WORK* w = str_list_work;
  if (!w) return;
  s32 n = 0;
  if (w->mode == 1) {
    n = w->regist_num;
  } else {
    for (s32 k = 0; k < kStrListLines; ++k)
      if (w->fnt_data[k][0]) n = k + 1;
  }
  s32 m = 0;
  for (s32 k = 0; k < n; ++k) m = std::max(m, line_width(w->fnt_data[k]));
  // Eight pixels for a column plus a margin of 12. Ten columns give a width of 92, a sprite size
  // of 46 and a left edge at 320 - 46 = 274.
  const s32 width = 8 * m + 12;
  for (_EASY_SPR* s : w->spr_ctrl)
    if (s) s->spr.size[0] = f32(width) / 2.0f;
  if (_EASY_SPR* body = w->spr_ctrl[0]) body->spr.size[1] = f32(kLineStep * n / 2 + 2);
  if (_EASY_SPR* bottom = w->spr_ctrl[2]) {
    // The bottom edge follows the last line: two lines put it at 0 + 18 + 2 = 20. Position and
    // destination are set together so that no distance is left to ease over.
    const f32 y = f32(spr_roomname_tbl[2].py + kLineStep * (n - 1) + 2);
    bottom->inf.pos[1] = bottom->inf.destination[1] = y;
  }
  w->pos[0] = kCentreX - f32(width) / 2.0f;
  w->pos[1] = kBoxY;
}

void ctrl_roomname(_TsSys* tp) {
  auto* w = static_cast<STR_LIST_WORK*>(tp->work);
  if (w->prc == 0) {
    // An erase time of 0 never reaches the decrement, so such a list stays until it is ended. The
    // fade begins on the call after the count runs out.
    if (w->erase_time > 0 && --w->erase_time == 0) w->prc = 1;
    return;
  }
  // From 1.0 the factor falls below 0.01 on the 21st call, and the task then ends itself.
  w->alpha_scale *= 0.8f;
  if (w->alpha_scale >= 0.01f) return;
  w->alpha_scale = 0.0f;
  TsDoneOne(tp);
}

void dest_roomname(_TsSys* tp) {
  auto* w = static_cast<STR_LIST_WORK*>(tp->work);
  if (!w) return;
  delete_objects(w->spr_ctrl, 3, w->fnt_ctrl, kStrListLines);
  // The global is cleared only if it still names this work, so a newer list would not be lost.
  if (str_list_work == w) str_list_work = nullptr;
  _vq_free(w);
  tp->work = nullptr;
  gh_trace("strlist gone");
}

// Takes effect at the next RoomNameDisplay; a list already on show is left as it is.
void RoomNameDisplaySwitch(s32 sw) { RoomNameDisplayFlag = sw; }

void RoomNameDisplay() {
  if (!CurrentFld || !RoomNameDisplayFlag) return;
  // The old list is closed before the row is checked, so a map without a row shows no name of the
  // previous one.
  CenterStrListEnd();
  const auto* row = static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag);
  if (!row) return;
  struct Name {
    const char* text;
    size_t width;
    s32 time;
  };
  for (const Name& n : {Name{row->fld_name, sizeof row->fld_name, 60}, Name{row->fld_name2, sizeof row->fld_name2, 90}}) {
    char s[49];
    // The sheet fields have a fixed width and need not be terminated, so the length is bounded by
    // the field. They must not exceed 48 bytes, or s would overflow.
    const size_t len = strnlen(n.text, n.width);
    std::memcpy(s, n.text, len);
    s[len] = 0;
    if (!s[0] || !std::strcmp(s, "0") || !std::strcmp(s, " ")) continue;
    // With both names present the list keeps the longer time, so both stay for 90 frames.
    CenterStrListAdd(s, n.time);
  }
}

// ---- the status display

void StartStatus() {
  if (status_work) return;
  auto* w = per_map_work<STATUS_WORK>(TsCtrlGrp0_Dest, &TsCtrlGrp0, status_ctrl, dest_status);
  if (!w) return;
  w->tp->draw_func = draw_status;
  status_work = w;
  std::memcpy(w->pos, kPanelPos, sizeof w->pos);
  // Indexed by the rows' texture number; entry 0 stays null and means no texture.
  void* tex[8] = {};
  for (s32 t = 1; t < 8; ++t) tex[t] = menu_texture(tex_name2[t]);
  for (s32 k = 0; k < kStatusSprites; ++k) {
    _EASY_SPR* s = easy_spr_init_one(&spr_status_tbl[k], 0);
    w->spr_ctrl[k] = s;
    if (!s) continue;
    // Sprites 0 to 5 go in pairs to the three panels; sprite 6 has no parent. They follow
    // shown_scale, which starts at 0, so the display fades in.
    attach(&s->inf, k < 6 ? w->pos[k / 2] : nullptr, &w->shown_scale);
    if (tex[spr_status_tbl[k].tex_no]) easy_spr_tex_set(s, tex[spr_status_tbl[k].tex_no], 0);
  }
  for (s32 k = 0; k < kStatusFonts; ++k) {
    _EASY_FNT* f = easy_fnt_init_one(&fnt_status_tbl[k], 0);
    w->fnt_ctrl[k] = f;
    if (!f) continue;
    attach(&f->inf, k < 15 ? w->pos[k / 5] : nullptr, &w->shown_scale);
    // Font 8, for example, is row 3 of panel 1 and reads fnt_data[2], that member's HP; font 9
    // reads fnt_data[3], the FP. The fixed labels match no branch and keep their table text.
    if (k == 16) f->str = w->fnt_data[6];
    else if (k < 15 && k % 5 == 0) f->str = w->name[k / 5];
    else if (k < 15 && k % 5 >= 3) f->str = w->fnt_data[2 * (k / 5) + (k % 5 - 3)];
  }
  gh_trace("status start");
}

void EndStatus() {
  if (status_work && status_work->tp) TsDoneOne(status_work->tp);
}

void draw_status(_TsSys* tp) {
  auto* w = static_cast<STATUS_WORK*>(tp->work);
  if (!w) return;
  // Only shown_scale is zeroed. alpha_scale keeps its value, so the display comes back as bright
  // as it was when the switch is cleared.
  if (flag_bit(DSW_SCP_DISP)) {
    w->shown_scale = 0.0f;
    return;
  }
  const bool hide = status_hidden(w);
  if (s32(hide) != w->hidden) {
    w->hidden = hide;
    gh_trace("status %s", hide ? "hidden" : "shown");
  }
  // Done even while hidden, so a panel whose member has left can't reappear with old data.
  for (s32 k = 0; k < 3; ++k) {
    if (!w->draw[k] || panel_member(k)) continue;
    panel_alpha(w, k, 0.0f);
    w->draw[k] = 0;
    gh_trace("status panel %d off", k);
  }
  if (hide) {
    // Hiding halves the brightness each frame. Showing halves the distance to 1, so from 0 it runs
    // 0.5, 0.75, 0.875.
    w->alpha_scale *= 0.5f;
  } else {
    w->alpha_scale += 0.5f * (1.0f - w->alpha_scale);
    status_refresh(w);
  }
  w->shown_scale = w->alpha_scale;
}

void dest_status(_TsSys* tp) {
  auto* w = static_cast<STATUS_WORK*>(tp->work);
  if (!w) return;
  // The objects hold pointers to the work's positions, texts and shown_scale, so their delete
  // commands are set before it is freed.
  delete_objects(w->spr_ctrl, kStatusSprites, w->fnt_ctrl, kStatusFonts);
  if (status_work == w) status_work = nullptr;
  _vq_free(w);
  tp->work = nullptr;
  gh_trace("status gone");
}
