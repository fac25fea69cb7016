// Menu page 45: the save page. The running game is written into one of the
// eight slots; a slot holding a save is overwritten only after a question.
#include <cstring>
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_saveload.h"
#include "platform/jx_record.h"
#include "platform/snd_if.h"
#include "script/scp_camera.h"
#include "script/scp_chara.h"
#include "script/scp_event.h"
#include "ui/ruv_common.h"
#include "ui/ruv_items.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
// Writes the running game into a slot chosen by the player. ctrl_menu_45 is a state loop: state 0
// refreshes the slot rows, select takes the slot, overwrite asks about a used one, and save fills
// the headline and object records in GameEnv, has the record service write them and checks the
// result. After a save the loop passes through state 0 again, so the rows show the new contents
// before input resumes.
constexpr s32 kPlayerObj = 4, kOtherObj = 64;

_SAVE_OBJ_POS obj_pos(const _OBJECT* o, bool direct) {
  _SAVE_OBJ_POS e{};
  e.x = o->pos[0];
  e.y = o->pos[1];
  e.z = o->pos[2];
  e.rot = static_cast<u16>(o->rot[1]);
  e.uid = o->scp_tbl ? static_cast<u16>(static_cast<const chara_list_tag*>(o->scp_tbl)->uid) : 0;
  // A save made in direct mode drops the event bit from the stored status; the live object keeps
  // it.
  e.stat = direct ? o->stat & ~OBJ_STAT_EVENT : o->stat;
  return e;
}

// The headline and the object records of GameEnv as the save writes them.
void fill_save(bool direct, s32 slot) {
  _GAME_HEADLINE& h = GameEnv.headline;
  h.save_data_ver = GAME_SAVE_DATA_VER;
  if (save_count != 0xffffffffu) ++save_count;  // the counter stays at its maximum
  h.save_cnt = save_count;
  std::memset(h.party_id, 0, sizeof h.party_id);
  std::memset(h.party_lv, 0, sizeof h.party_lv);
  // Empty party places are closed up: ids 3, 0, 5 are stored as 3, 5, 0, with the levels in the
  // same order.
  for (s32 i = 0, k = 0; i < 3; ++i) {
    const s32 id = GameEnv.party_id[i];
    if (!id) continue;
    h.party_id[k] = static_cast<s8>(id);
    // The id indexes pc_param_work, so one outside the array gets level 0 instead of a read past
    // its end.
    h.party_lv[k] = id >= 0 && id < PC_PARAM_NUM ? static_cast<s8>(GameEnv.pc_param_work[id].save.lv) : 0;
    ++k;
  }
  std::memset(h.fld_fname, 0, sizeof h.fld_fname);
  const auto* row = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  // At most one byte less than the field is copied over the cleared buffer, so the name stays
  // terminated even when fld_file fills its own array.
  if (row) std::memcpy(h.fld_fname, row->fld_file, strnlen(row->fld_file, sizeof h.fld_fname - 1));
  else std::strcpy(h.fld_fname, "NO DATA");
  const s32 bgm = GetCurrentBgmNo();
  // Track numbers are stored one higher and negative results unchanged, so track 0 becomes 1 and a
  // stored 0 does not occur.
  GameEnv.bgm_no = bgm >= 0 ? bgm + 1 : bgm;
  GameEnv.camera_y = scp_cam_keep_rot();
  std::memset(GameEnv.player_obj, 0, sizeof GameEnv.player_obj);
  s32 k = 0;
  // The party follows Player1 along prev. The walk ends after four records, at the list's root, or
  // at the first neighbour without the party bit, so the members must stand next to each other in
  // the list.
  for (_OBJECT* o = Player1; o && o != &ObjectRoot && k < kPlayerObj; o = o->prev) {
    GameEnv.player_obj[k++] = obj_pos(o, direct);
    if (!o->prev || !(o->prev->stat & OBJ_STAT_PARTY)) break;
  }
  std::memset(GameEnv.other_obj, 0, sizeof GameEnv.other_obj);
  k = 0;
  // The same list from its root, leaving out party members. Objects beyond the 64th are not
  // recorded.
  for (_OBJECT* o = ObjectRoot.prev; o && o != &ObjectRoot && k < kOtherObj; o = o->prev)
    if (!(o->stat & OBJ_STAT_PARTY)) GameEnv.other_obj[k++] = obj_pos(o, direct);
  gh_trace("save fill slot %d count %u field %s bgm %d", slot, h.save_cnt, h.fld_fname, GameEnv.bgm_no);
}

// State 6: the save, its waits one frame at a time. The menu result tells
// the caller of mode 36 about a save only when the slot, read again, holds
// the new counter: a write the service did not make is no save.
void save(RUV_SAVELOAD_WORK* p) {
  const bool direct = ruv_sl_direct(p);
  const bool hidden = p->w->flg & RUV_FLG_PAUSED;
  // With the pause flag set, object status and script tasks are switched over before the records
  // are filled and switched back after the write. Any new way out of this function between the two
  // blocks would have to switch them back too.
  if (hidden) {
    obj_stat_clr();
    scp_task_switch_all(1);
  }
  fill_save(direct, p->cursor);
  const u32 count = GameEnv.headline.save_cnt;
  tRECORD_StartSave2(p->cursor);
  while (!tRECORD_ExeSave()) TsWait(1);
  // The slots are set up again after the write, so that the counter compared below comes from the
  // record and not from what was there before.
  tRECORD_StartSttup();
  while (!tRECORD_ExeSttup()) TsWait(1);
  scp_message_close();
  const tRECORD_SLOT* d = ruv_sl_data(p->cursor);
  const bool written = d && d->headline.save_cnt == count;
  if (written) gh_trace("save write slot %d count %u", p->cursor, count);
  else gh_trace("save write slot %d none", p->cursor);
  if (direct && written) {
    // The action is set for a confirmed write alone, while act_type has its bits added to those
    // already there.
    ruv_ret.action = 1;
    ruv_ret.act_type |= 6;
  }
  if (hidden) {
    obj_stat_del(1);
    scp_task_switch_all(0);
  }
  saveload_cur_pos = static_cast<s8>(p->cursor);
  // State 0 redraws the slots and then moves on to next_proc, here the slot selection.
  p->proc = 0;
  p->next_proc = 4;
}

void window_cursor(RUV_SAVELOAD_WORK* p) { ruv_popup_cursor(p->w, 2, p->choice); }

void select(RUV_SAVELOAD_WORK* p) {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) {
    if (!tRECORD_GetSavePossible()) {
      PlaySe(0, RUV_SE_REFUSED);
      return;
    }
    PlaySe(0, RUV_SE_DECIDE);
    const s32 st = tRECORD_GetSlotState(p->cursor);
    gh_trace("menu page 45 slot %d state %d", p->cursor, st);
    if (st == TRECORD_EMPTY) {
      p->proc = 6;
    } else if (st == TRECORD_VALID) {
      p->w->sub_win_pos[0] = 316.0f;
      p->w->sub_win_pos[1] = f32(RUV_SL_ROW_Y + RUV_SL_ROW_PITCH * p->cursor);
      // Choice 0 is yes and 1 is no, so the question opens on no and a repeated decide press does
      // not overwrite the slot.
      p->choice = 1;
      window_cursor(p);
      p->w->alpha_scale5 = 1.0f;
      p->proc = 5;
    }
    return;
  }
  ruv_sl_select_keys(p);
}

void overwrite(RUV_SAVELOAD_WORK* p) {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) {
    PlaySe(0, p->choice == 0 ? RUV_SE_DECIDE : RUV_SE_CANCEL);
    gh_trace("menu page 45 overwrite %s", p->choice == 0 ? "yes" : "no");
    // Yes goes on to the save, no back to the selection; the question's window is hidden either
    // way.
    p->proc = p->choice == 0 ? 6 : 4;
    p->w->alpha_scale5 = 0.0f;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    gh_trace("menu page 45 overwrite no");
    p->w->alpha_scale5 = 0.0f;
    p->proc = 4;
    return;
  }
  const s32 c = ruv_popup_move(p->choice, 2);
  if (c != p->choice) {
    p->choice = c;
    window_cursor(p);
  }
}

void ctrl_menu_45(_TsSys* tp) {
  auto* p = static_cast<RUV_SAVELOAD_WORK*>(tp->work);
  ruv_sl_opening(p);
  ruv_sl_build(p);
  for (;;) {
    switch (p->proc) {
      case 0:
        for (s32 s = 0; s < RUV_SL_SLOTS; ++s) set_save_data_info(p, s);
        // The remembered position is used when it names one of the slots; otherwise the cursor
        // starts at slot 0.
        p->cursor = saveload_cur_pos >= 0 && saveload_cur_pos < RUV_SL_SLOTS ? saveload_cur_pos : 0;
        ruv_sl_cursor_show(p);
        p->proc = p->next_proc;
        break;
      case 4: select(p); break;
      case 5: overwrite(p); break;
      case 6: save(p); break;
      case 7: ruv_sl_fade_out(tp, p); break;
      default: ruv_sl_slide_fade(p); break;
    }
    TsWait(1);
  }
}
}  // namespace

_TsSys* init_menu_45(_RUV_WORK* w) {
  return ruv_sl_create(w, 45, ctrl_menu_45, w->mode != 0 ? "とじる" : "ＲＵＶメニュー");
}
