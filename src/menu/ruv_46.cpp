// Menu page 46: the load page.
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_saveload.h"
#include "platform/jx_record.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

namespace {
// Reads a chosen slot through the record service. ctrl_menu_46 first fills the slot rows and
// places the cursor in state 0, then plays the opening and hands the input to select, which
// accepts valid slots alone. load polls the service to its end and either closes the page or,
// after a failed direct load, returns to the selection.
constexpr s32 kLoadWait = 10;

// State 6: the slot read into LoadGameEnv. Only a direct mode reports the
// load and keeps it for the scene change; from the top menu the page fades
// out whatever the result.
void load(RUV_SAVELOAD_WORK* p) {
  TsWait(kLoadWait);
  tRECORD_StartLoad2(p->cursor);
  // 0 means still working. Of the results that end the wait, 1 counts as loaded and anything else
  // as failed.
  s32 r = 0;
  while ((r = tRECORD_ExeLoad()) == 0) TsWait(1);
  gh_trace("load slot %d: %d", p->cursor, r);
  if (!ruv_sl_direct(p)) {
    p->proc = 7;
    return;
  }
  if (r == 1) {
    ruv_photo_data_init(1);
    Loaded_flag = 1;
    ruv_ret.action = 1;
    ruv_ret.act_type |= 7;
    saveload_cur_pos = static_cast<s8>(p->cursor);
    p->proc = 7;
  } else {
    // The page stays open after a failed direct load, so another slot can be tried;
    // saveload_cur_pos keeps its old value.
    ruv_ret.action = 0;
    p->proc = 4;
  }
}

void select(RUV_SAVELOAD_WORK* p) {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) {
    const s32 st = tRECORD_GetSlotState(p->cursor);
    gh_trace("menu page 46 slot %d state %d", p->cursor, st);
    if (st == TRECORD_VALID) {
      PlaySe(0, RUV_SE_DECIDE);
      p->proc = 6;
    } else {
      PlaySe(0, RUV_SE_REFUSED);
    }
    return;
  }
  ruv_sl_select_keys(p);
}

void ctrl_menu_46(_TsSys* tp) {
  auto* p = static_cast<RUV_SAVELOAD_WORK*>(tp->work);
  ruv_sl_opening(p);
  ruv_sl_build(p);
  // In direct mode the first sprite is taken off the page's fade and held to about half brightness
  // by its own alpha_max.
  if (_EASY_SPR* back = p->spr_ctrl[0]; back && ruv_sl_direct(p)) {
    back->inf.alpha_spd = 4.0f;
    back->inf.alpha_max = 128.0f;
    back->inf.flg &= ~EASY_ALPHA_SCALE;
  }
  for (;;) {
    switch (p->proc) {
      case 0:
        for (s32 s = 0; s < RUV_SL_SLOTS; ++s) set_save_data_info2(p, s);
        p->cursor = tRECORD_GetNewSaveDataCount();
        ruv_sl_cursor_show(p);
        p->proc = 2;
        break;
      case 4: select(p); break;
      case 6: load(p); break;
      case 7: ruv_sl_fade_out(tp, p); break;
      default: ruv_sl_slide_fade(p); break;
    }
    TsWait(1);
  }
}
}  // namespace

_TsSys* init_menu_46(_RUV_WORK* w) { return ruv_sl_create(w, 46, ctrl_menu_46, w->mode != 0 ? nullptr : "ＲＵＶメニュー"); }
