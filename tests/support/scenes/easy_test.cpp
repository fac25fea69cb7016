// Scene module for the easy-object and menu-data test, entered as
// "scp_src/tseasy". Everything happens on fixed frames of its main task and
// is logged into the run's trace:
//   frame 2: a sprite, a text ("007" with leading zeros blanked) and a line
//            made from rows; the volume options applied;
//   frame 3: the tent used where no tent can stand (message 760012), then
//            with the tent check answering yes (tent request, HP/FP restore);
//   frame 4: the card item 46 (messages 760017-760018, story flag 35) and
//            the hover board (hover request);
//   frame 5: a menu sound; the three objects deleted by command; the
//            model overlay (made on frame 2 from the disc's prop, drawn
//            by a draw cell of its own) freed;
//   frame 6: the draw list is empty again (once the message window has
//            faded out).
#include "base/trace.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/u_etc.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"
#include "ui/ruv_data.h"

namespace {
const _EASY_SPR_TBL kSpr = {320, 240, 64, 32, 0, 0, 0, 0, 0xFF4080C0u, 255, 0, 40, 0};
const _EASY_FNT_TBL kFnt = {320, 300, 22, 22, 0xFFFFFFFFu, 255, 0, 41, nullptr, {}};
const _EASY_LINE_TBL kLine = {100, 400, 540, 400, 0xFFFFFFFFu, 255, 0, 42, {}};

char g_num[8] = "007";
_EASY_SPR* g_spr[1];
_EASY_FNT* g_fnt[1];
_EASY_LINE* g_line[1];

_N_OBJ* g_obj;
_PRG_ENTRY* g_obj_cell;
s32 g_obj_drawn;

void obj_draw_cell(void*, _PRG_CELL*) {
  static const f32 at[2] = {520, 400};
  n_draw_obj_2d(g_obj, at);
  ++g_obj_drawn;
}

bool draw_list_empty() { return root.next == &root; }

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  for (int frame = 1;; ++frame) {
    if (frame == 2) {
      strnum_han2zen(g_num, sizeof g_num, 1);
      _EASY_FNT_TBL fnt = kFnt;
      fnt.str = g_num;
      g_spr[0] = easy_spr_init_one(&kSpr, 0);
      g_fnt[0] = easy_fnt_init_one(&fnt, 0);
      g_line[0] = easy_line_init_one(&kLine, 0);
      gh_trace("scene tseasy made sprite %d text %d line %d listed %d", g_spr[0] != nullptr, g_fnt[0] != nullptr,
               g_line[0] != nullptr, !draw_list_empty());
      g_obj = n_init_obj(u_mdl_init(FsAllocWX("map/001/001.mdl", nullptr)), nullptr, 1);
      g_obj_cell = EntryPrgList2(&gSystemGrp[PRG_DRAW0], obj_draw_cell, nullptr, nullptr, sizeof(_PRG_ENTRY));
      gh_trace("scene tseasy overlay made %d flags 0x%x", g_obj != nullptr, g_obj ? g_obj->flg : 0);
      GameEnv.opt_vol_bgm = 10;
      GameEnv.opt_vol_se = 0;
      ExecSettingBgmVolume(0);
      ExecSettingSeVolume(0);
    }
    if (frame == 3) {
      // The tent check reads the map's row: f_movepack clear, then set;
      // the tent is put up by a player object, one of the scene's own.
      static u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)];
      static _FLD_SLOT own;  // the scene has no field of its own
      static _OBJECT player;
      _FLD_SLOT* const kept = CurrentFld;
      _OBJECT* const kept_player = Player1;
      own.map_flag = row;
      CurrentFld = &own;
      Player1 = &player;
      gh_trace("scene tseasy tent refused %d", ruv_map_item_use(36));
      row[184] |= 0x08;  // f_movepack: bit 4 from the top of byte 184
      gh_trace("scene tseasy tent used %d", ruv_map_item_use(36));
      CurrentFld = kept;
      Player1 = kept_player;
    }
    if (frame == 4) {
      gh_trace("scene tseasy card %d", ruv_map_item_use(46));
      gh_trace("scene tseasy hover %d", ruv_map_item_use(120));
    }
    if (frame == 5) {
      PlaySe(0, 79);
      easy_spr_ctrl_cmd_set(g_spr, 0, EASY_DELETE);
      easy_fnt_ctrl_cmd_set(g_fnt, 0, EASY_DELETE);
      easy_line_ctrl_cmd_set(g_line, 0, EASY_DELETE);
      gh_trace("scene tseasy delete asked");
      DeletePrgList(g_obj_cell);
      n_dest_obj(g_obj);
      gh_trace("scene tseasy overlay drawn %d freed", g_obj_drawn > 0);
    }
    if (frame == 6) {
      // The closed message window's sprites fade out on the list first.
      while (msg_wnd_work) TsWait(1);
      gh_trace("scene tseasy deleted %d", draw_list_empty());
    }
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
