// The battle command window: "フォース", "ボンボン", "アイテム" over the
// gauge of the member whose turn it is; deciding opens the menu's battle
// page of the command and the window hides until the page closes.
#include "battle/btl_cmd.h"
#include <cstring>
#include "base/trace.h"
#include "battle/btl_hud.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"

// Runs one command window as a child task. battle_command builds the work, labels and sprites and
// returns the shared ret_work; battle_command_ctrl then steps proc once a frame, reading the pad
// in choose or watching the opened page in page_open. Each ending goes through TsDoneOne, so
// battle_command_done is where the command is saved and everything is released. The window's
// objects point into the work, which therefore has to outlive them.
_BTL_CMD_RET btl_cmd::ret_work;
_BTL_CMD_WORK* btl_cmd::work;

namespace {
// Colours are written with red in the low byte; the easy objects take red
// in the high byte.
constexpr u32 bgr(u32 c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
// White is the same in either byte order, but 0x00FFFF (red and green full) has to pass through
// bgr to become 0xFFFF00, yellow.
constexpr u32 kWhite = 0xFFFFFF, kLit = bgr(0x00FFFF);
constexpr s32 kBlock = 8192;
constexpr f32 kAbove = 70.0f;
constexpr s32 kSeOpen = 85, kSeDecide = 78, kSeCancel = 86, kSeMove = 80;
// kDown and kUp hold two bits each, and either bit is enough for a step.
constexpr u32 kDecide = 0x8, kCancel = 0x10, kDown = 0x2200, kUp = 0x1100;
constexpr s32 kStopped = btl_stat::STOPPED, kSealed = 0x100;
// Indexed by the cursor: command 0 opens page mode 3, command 1 mode 2, command 2 mode 5.
constexpr s32 kPageMode[BTL_CMD_NUM] = {3, 2, 5};
constexpr s32 kAllowed = 255, kRefused = 128;
}  // namespace

const char* const btl_cmd_tex_name[4] = {nullptr, "battle_win.tpl", "window01.tpl", "yajirusi.tpl"};
const _EASY_SPR_TBL btl_cmd_spr_tbl[2] = {
    {0, 0, 106, 106, 0, 0, 106, 106, kWhite, 255, 1, 0, 0},
    {-38, -33, 32, 32, 0, 0, 32, 32, kWhite, 255, 3, 1, 0},
};
const _EASY_FNT_TBL btl_cmd_fnt_tbl[BTL_CMD_NUM] = {
    {-24, -33, 18, 18, kWhite, 255, 0, 32, "フォース", {}},
    {-24, -11, 18, 18, kWhite, 255, 0, 32, "ボンボン", {}},
    {-24, 11, 18, 18, kWhite, 255, 0, 32, "アイテム", {}},
};

namespace {
using btl_cmd::work;

void* pack_texture(s32 tex_no) {
  // Entry 0 of the name table is null and stands for no texture; the range is tested before the
  // table is indexed.
  if (tex_no <= 0 || tex_no >= 4 || !btl_cmd_tex_name[tex_no]) return nullptr;
  u32 size = 0;
  void* pack = get_ruv_data(&size);
  return n_vqfa_search(pack, size, btl_cmd_tex_name[tex_no]);
}

void attach(_EASY_CMN* c, _BTL_CMD_WORK* w) {
  // Pointers, not copies: one write to w->alpha_scale hides or shows all labels and sprites
  // together.
  c->alpha_scale = &w->alpha_scale;
  c->ppos = w->pos;
  c->flg |= EASY_ALPHA_SCALE | EASY_PARENT_ADD;
}

s32 chara_id_of(const _BTL_CHARA_STATE* st) {
  // Without a state or parameters the id is 0, which btl_cmd_slot turns into -1: the cursor starts
  // on the first command and nothing is saved.
  return st && st->param ? pc_param_id(static_cast<const _PC_PARAM_WORK*>(st->param)) : 0;
}

// Which commands the member may take now.
bool allowed(const _BTL_CMD_WORK* w, s32 cmd) {
  const s32 stat = w->state->stat;
  if (stat & btl_stat::ABSENT) return false;
  return !(cmd == btl_cmd::FORCE && (stat & kSealed));
}

void light(_BTL_CMD_WORK* w, s32 old, s32 now) {
  // old is -1 when the window opens, as no label is lit yet.
  if (old >= 0 && w->fnt_ctrl[old]) w->fnt_ctrl[old]->inf.col = kWhite;
  if (w->fnt_ctrl[now]) w->fnt_ctrl[now]->inf.col = kLit;
  if (_EASY_SPR* a = w->spr_ctrl[1]) a->inf.destination[1] = f32(btl_cmd_fnt_tbl[now].y);
}

void finish(_TsSys* tp, _BTL_CMD_WORK* w, s32 ret) {
  // The result is written before the task ends, because the caller only polls ret_work and the
  // work is freed by the done function.
  w->ret->ret = ret;
  w->proc = 2;
  gh_trace("battle command close %d", ret);
  TsDoneOne(tp);
}

bool aborted(const _BTL_CHARA_STATE* st) {
  // Tested every frame, also while a menu page is open; the done function then closes that page.
  return st->hp <= 0 || GameEnv.energy_timer <= 0 || !(GameFlag & GAME_FLAG_BATTLE) || (st->stat & kStopped);
}

void choose(_BTL_CMD_WORK* w) {
  const _MPAD_DATA& pad = MPadData[0];
  if (pad.trg & kDecide) {
    PlaySe(0, kSeDecide);
    // A refused command still makes the decide sound, but the window stays as it is.
    if (!allowed(w, w->csr)) return;
    gh_trace("battle command choice %d", w->csr);
    w->page = StartBattleMenu(kPageMode[s32(w->csr)], chara_id_of(w->state));
    // Hidden rather than deleted, so that page_open can bring the same window back.
    w->alpha_scale = 0.0f;
    w->ruv = 1;
    w->proc = 1;
    return;
  }
  if (pad.trg & kCancel) {
    PlaySe(0, kSeCancel);
    // Only marks the end; battle_command_ctrl sees proc 2 later in the same frame and finishes
    // with this value.
    w->ret->ret = -1;
    w->proc = 2;
    return;
  }
  s32 step = (pad.rpt & kDown) ? 1 : (pad.rpt & kUp) ? -1 : 0;
  if (!step) return;
  const s32 old = w->csr;
  // BTL_CMD_NUM is added because % keeps the sign: from 0 upwards, (0 - 1 + 3) % 3 gives 2, where
  // -1 % 3 would give -1.
  w->csr = s8((old + step + BTL_CMD_NUM) % BTL_CMD_NUM);
  PlaySe(0, kSeMove);
  light(w, old, w->csr);
}

void page_open(_BTL_CMD_WORK* w) {
  ::ruv_ret_work* page = w->page;
  if (!page || page->ret) {
    // The page has ended by itself, so the done function must not call DestRUV for it.
    w->ruv = 0;
    if (page && page->action) {
      // An action means a choice was made: the page's record is copied to the caller. A null page
      // or one closed without an action returns to choosing.
      w->ret->ruv_ret_work = *page;
      w->ret->ret = 1;
      w->proc = 2;
    } else {
      w->alpha_scale = 1.0f;
      w->proc = 0;
    }
    return;
  }
  // The seal can fall on the member while the force page is open; only that page is closed for it,
  // the others stay.
  if (w->csr == btl_cmd::FORCE && (w->state->stat & kSealed)) {
    DestRUV();
    w->ruv = 0;
    w->alpha_scale = 1.0f;
    w->proc = 0;
    gh_trace("battle command force page closed: sealed");
  }
}
}  // namespace

_BTL_CMD_RET* battle_command(_BTL_CHARA_STATE* state, _TsSys* ts) {
  // There is one ret_work and one work pointer, so the old window ends, saving its command, before
  // either is set anew.
  if (work && work->tp) TsDoneOne(work->tp);
  TargetCurOn();
  PlaySe(0, kSeOpen);
  btl_cmd::ret_work = {};
  _TsSys* tp = ts && state ? _TsChild(ts, battle_command_ctrl, kBlock) : nullptr;
  auto* w = tp ? static_cast<_BTL_CMD_WORK*>(_vq_malloc(sizeof(_BTL_CMD_WORK))) : nullptr;
  if (!w) {
    // Without a window there is nothing to wait for.
    if (tp) TsDoneOne(tp);
    btl_cmd::ret_work.ret = -1;
    gh_trace("battle command refused");
    return &btl_cmd::ret_work;
  }
  // The done function skips null pointers, so whatever could not be created must read as null.
  std::memset(w, 0, sizeof *w);
  tp->work = w;
  tp->done_func = battle_command_done;
  work = w;
  w->tp = tp;
  w->state = state;
  w->ret = &btl_cmd::ret_work;
  w->id = s8(btl_cmd_slot(chara_id_of(state)));
  // btl_cmd_saved answers 0 to 2 whatever the slot or saved byte, so the cursor can index the
  // tables directly.
  w->csr = s8(btl_cmd_saved(w->id));
  w->alpha_scale = 1.0f;
  w->proc = 0;
  get_gauge_target_pos(w->pos);
  w->pos[1] -= kAbove;
  for (s32 i = 0; i < BTL_CMD_NUM; ++i) {
    _EASY_FNT* f = w->fnt_ctrl[i] = easy_fnt_init_one(&btl_cmd_fnt_tbl[i], 0);
    if (!f) continue;
    easy_cmn_ctrl_cmd_set(&f->inf, EASY_MOVE);
    attach(&f->inf, w);
  }
  for (s32 i = 0; i < 2; ++i) {
    _EASY_SPR* s = w->spr_ctrl[i] = easy_spr_init_one(&btl_cmd_spr_tbl[i], 0);
    if (!s) continue;
    if (void* tex = pack_texture(btl_cmd_spr_tbl[i].tex_no)) easy_spr_tex_set(s, tex, 0);
    attach(&s->inf, w);
  }
  if (_EASY_SPR* a = w->spr_ctrl[1]) {
    easy_cmn_ctrl_cmd_set(&a->inf, EASY_MOVE);
    a->inf.move_spd = 1.0f;
    w->cur_tp = ruv_cursor_anime(a);
  }
  light(w, -1, w->csr);
  gh_trace("battle command open pc %d csr %d at %.0f %.0f", state->party_id, w->csr, double(w->pos[0]),
           double(w->pos[1]));
  return &btl_cmd::ret_work;
}

void battle_command_ctrl(_TsSys* tp) {
  auto* w = static_cast<_BTL_CMD_WORK*>(tp->work);
  // The press that opened the window (the menu button also cancels on some
  // controllers) is not read again: choices begin with the next frame.
  bool opened = true;
  for (;;) {
    if (aborted(w->state)) finish(tp, w, -1);
    for (s32 i = 0; i < BTL_CMD_NUM; ++i) {
      // Set anew each frame, so a label dims or recovers as soon as the member's status changes.
      if (_EASY_FNT* f = w->fnt_ctrl[i]) f->inf.alpha_max = f->inf.alpha_now = f32(allowed(w, i) ? kAllowed : kRefused);
    }
    if (w->proc == 0 && !opened) choose(w);
    else if (w->proc == 1) page_open(w);
    if (w->proc == 2) finish(tp, w, w->ret->ret);
    opened = false;
    TsWait(1);
  }
}

void battle_command_done(_TsSys* tp) {
  auto* w = static_cast<_BTL_CMD_WORK*>(tp->work);
  if (!w) return;
  // The animation works on the arrow sprite, so it ends before that sprite is deleted below.
  if (w->cur_tp) TsDoneOne(w->cur_tp);
  // Saved on every ending, cancel and abort included; slot -1 writes nothing.
  btl_cmd_store(w->id, w->csr);
  if (w->ruv) DestRUV();
  for (_EASY_SPR*& s : w->spr_ctrl) {
    if (!s) continue;
    easy_spr_tex_free(s);
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
    s = nullptr;
  }
  for (_EASY_FNT*& f : w->fnt_ctrl)
    if (f) easy_cmn_ctrl_cmd_set(&f->inf, EASY_DELETE), f = nullptr;
  if (work == w) work = nullptr;
  tp->work = nullptr;
  _vq_free(w);
}

void btl_cmd_test_reset() {
  work = nullptr;
  btl_cmd::ret_work = {};
}
