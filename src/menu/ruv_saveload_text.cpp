// The texts of the save and load pages: the slot lines, the details panel
// of a slot and the save page's current game, from the slot table's
// headlines, the sheets and the character records.
#include <cstring>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_saveload.h"
#include "platform/jx_record.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

using ruv_sl_detail::fnt;
using ruv_sl_detail::fnt_alpha;
using ruv_sl_detail::spr;
using ruv_sl_detail::str;

namespace {
// Object numbers on page 45; page 46 adds p->o.
constexpr s32 kSprIcon = 8, kSprCurIcon = 11;
constexpr s32 kFntSitu = 0, kFntPlace = 2, kFntName = 4, kFntLabel = 7;
constexpr s32 kFntCurPlace = 16, kFntCurName = 18;

// The slot line of slot s: text 3 emptied, text 2 by the state.
void slot_line(RUV_SAVELOAD_WORK* p, s32 slot, bool load) {
  // Checked before the slot is used as an index into the texts and the day buffers below.
  if (slot < 0 || slot >= RUV_SL_SLOTS) return;
  // Slot 3, for example, owns texts 12 to 15 and day buffer 7.
  _EASY_FNT** line = &p->fnt_ctrl2[4 * slot];
  char* day = p->fnt_data2[2 * slot + 1];
  // Emptied before the state is known, so a slot without data cannot show an earlier day. The text
  // object points at this buffer in the page's work, and a day written later needs no second
  // assignment.
  day[0] = 0;
  if (line[3]) line[3]->str = day;
  const char* text = "セーブ出来ません";
  // While saving is not possible, the save page leaves the refusal text on every slot, whatever it
  // holds. The load page does not ask.
  if (!load && !tRECORD_GetSavePossible()) {
  } else {
    switch (tRECORD_GetSlotState(slot)) {
      case TRECORD_VALID: {
        const _GAME_HEADLINE& h = tRECORD_GetSlotDat(slot)->headline;
        const char* name = ruv_sl_member_name(h.party_id[0]);
        // A missing name becomes an empty string, so the text object is not handed a null.
        text = name ? name : "";
        ruv_fmt_zen(day, 16, "%u日", game_day(h));
        break;
      }
      case TRECORD_EMPTY: text = "データはありません"; break;
      case TRECORD_BROKEN: text = "破損データです"; break;
      default: text = load ? "謎" : "セーブ出来ません"; break;
    }
  }
  if (line[2]) line[2]->str = text;
}

// Fills the panel from the slot's headline, or blanks it when ruv_sl_data gives null. Objects are
// not removed: texts are emptied, and icons and labels are hidden through alpha_max.
void details(RUV_SAVELOAD_WORK* p, s32 slot) {
  const tRECORD_SLOT* d = ruv_sl_data(slot);
  const bool on = d != nullptr;
  if (d) {
    const _GAME_HEADLINE& h = d->headline;
    // One byte longer than the headline's field and zeroed, so the name is terminated even when it
    // fills the whole field.
    char fname[sizeof h.fld_fname + 1] = {};
    std::memcpy(fname, h.fld_fname, sizeof h.fld_fname);  // read within its 32 bytes
    if (const MAPFLAG_PARAM_SHEET_TAG* row = find2_MAPFLAG_PARAM_SHEET(fname)) {
      ruv_sheet_text(p->place[0], row->fld_name);
      ruv_sheet_text(p->place[1], row->fld_name2);
    }
    // Cleared first, so a situation id without a row shows two empty lines.
    p->situ[0][0] = p->situ[1][0] = 0;
    if (const SITUATION_PARAM_SHEET_TAG* row = find_SITUATION_PARAM_SHEET(h.situation_id)) {
      ruv_sheet_text(p->situ[0], row->txt);
      ruv_sheet_text(p->situ[1], row->txt2);
    }
    for (s32 k = 0; k < 2; ++k) {
      str(p, kFntSitu + k, p->situ[k]);
      str(p, kFntPlace + k, p->place[k]);
    }
    // fnt_data rows 0-2 are the members' levels and row 3 the days; rows 4 and 5 belong to the
    // current-game panel.
    ruv_fmt_zen(p->fnt_data[3], 16, "%u", game_day(h));
  } else {
    // Covers both the situation and the place texts, which are numbered 0 to 3 in a row.
    for (s32 k = 0; k < 4; ++k) str(p, kFntSitu + k, "");
    p->fnt_data[3][0] = 0;
  }
  for (s32 k = 0; k < 3; ++k) {
    // Without data the id is 0, the same as an empty party place, so both cases run through the
    // hiding code below.
    const s32 id = d ? d->headline.party_id[k] : 0;
    const char* name = id ? ruv_sl_member_name(id) : nullptr;
    const bool member = on && name;
    str(p, kFntName + k, member ? name : "");
    if (member) ruv_fmt_zen(p->fnt_data[k], 16, "%d", d->headline.party_lv[k]);
    else p->fnt_data[k][0] = 0;
    _EASY_SPR* icon = spr(p, kSprIcon + k);
    if (icon) {
      // Only a member with a name gets a texture; otherwise the old one stays set, unseen at alpha
      // 0.
      if (member) ruv_spr_tex_name(icon, ruv_member(id).icon);
      icon->inf.alpha_max = member ? 255.0f : 0.0f;
    }
    fnt_alpha(fnt(p, kFntLabel + k), member ? 255.0f : 0.0f);
  }
  // Days: the label, "日" and the number shown only for a slot with data.
  for (s32 k = 13; k <= 15; ++k) fnt_alpha(fnt(p, k), on ? 255.0f : 0.0f);
}

}  // namespace

// Reads the running game, not a slot: the leader from the menu's party, the place from CurrentFld,
// and the day from the live headline through the same game_day the slots use.
void ruv_sl_current_game(RUV_SAVELOAD_WORK* p) {
  const s32 id = p->w->party_id[0];
  if (_EASY_SPR* icon = spr(p, kSprCurIcon)) ruv_spr_tex_name(icon, ruv_member(id).icon);
  // Outside a field CurrentFld may be null; both place names then stay empty.
  const MAPFLAG_PARAM_SHEET_TAG* row =
      CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  for (s32 k = 0; k < 2; ++k) {
    p->cur_place[k][0] = 0;
    if (row) ruv_sheet_text(p->cur_place[k], k ? row->fld_name2 : row->fld_name);
    str(p, kFntCurPlace + k, p->cur_place[k]);
  }
  // Guards the index into pc_param_work for the level.
  const bool member = id >= 1 && id < PC_PARAM_NUM;
  const char* name = member ? ruv_sl_member_name(id) : nullptr;
  str(p, kFntCurName, name ? name : "");
  if (member) ruv_fmt_zen(p->fnt_data[4], 16, "%d", GameEnv.pc_param_work[id].save.lv);
  ruv_fmt_zen(p->fnt_data[5], 16, "%u", game_day(GameEnv.headline));
}
const tRECORD_SLOT* ruv_sl_data(s32 slot) {
  // The state is asked first, so the details code can treat any non-null result as holding a
  // headline.
  return tRECORD_GetSlotState(slot) == TRECORD_VALID ? tRECORD_GetSlotDat(slot) : nullptr;
}

const char* ruv_sl_member_name(s32 id) {
  if (id < 1 || id >= PC_PARAM_NUM || !pc_param_work[id].chara_tag) return nullptr;
  return pc_param_work[id].chara_tag->name;
}

void set_save_data_info(RUV_SAVELOAD_WORK* p, s32 slot) { slot_line(p, slot, false); }
void set_save_data_info2(RUV_SAVELOAD_WORK* p, s32 slot) { slot_line(p, slot, true); }
void set_save_data_active_info(RUV_SAVELOAD_WORK* p, s32 slot) {
  // On page 45 (o is 0) this agrees with the slot lines, which all show the refusal then. It
  // relies on slot -1 not being reported as TRECORD_VALID.
  if (!p->o && !tRECORD_GetSavePossible()) slot = -1;  // the details stay empty
  details(p, slot);
}
void set_save_data_active_info2(RUV_SAVELOAD_WORK* p, s32 slot) { details(p, slot); }

